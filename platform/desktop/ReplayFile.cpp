/*
 * Converts a ReplayFile to bytes and back. Writing builds the body first, then wraps it as magic,
 * version, body size, body and checksum; reading checks that wrapping from the outside in before
 * it looks at a single record. Writer and Reader handle the primitive values, and serializeReplay
 * and parseReplay must name the fields in the same order, since the bytes carry no field names.
 * Reader errors stick, so parseReplay can read on and test for failure once at the end.
 */
#include "platform/desktop/ReplayFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "Classes/Frame/MyHash64.h"
#include "engine/io/AtomicFile.h"

namespace {

constexpr char kMagic[8] = {'C', 'R', 'T', 'R', 'P', 'L', 'A', 'Y'};
constexpr std::size_t kHeaderBytes = 8 + 4 + 8;  // magic, version, body size
constexpr std::size_t kChecksumBytes = 8;
// The smallest possible encodings, used to judge declared counts: an event is at least a frame and
// a kind, a checkpoint a frame, an empty line's length and a hash, a pair two empty texts. They
// must not exceed what the writer can produce, or valid files would be refused.
constexpr std::size_t kMinEventBytes = 8 + 1;
constexpr std::size_t kMinCheckpointBytes = 8 + 4 + 8;
constexpr std::size_t kMinPairBytes = 4 + 4;

// Appends values to a growing string, with integers low byte first whatever the host's byte order:
// u32(0x01020304) appends 04 03 02 01. Texts are a 32-bit length followed by their raw bytes, so
// they may contain zeros.
class Writer {
  public:
    void u8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void u32(std::uint32_t value) { little(value, 4); }
    void u64(std::uint64_t value) { little(value, 8); }
    void f32(float value) {
        std::uint32_t bits = 0;
        // The bit pattern is stored, not a rounded number, so a coordinate comes back exactly,
        // including -0.0 and NaN.
        std::memcpy(&bits, &value, 4);
        u32(bits);
    }
    void text(const std::string& value) {
        u32(static_cast<std::uint32_t>(value.size()));
        bytes_ += value;
    }
    std::string& bytes() { return bytes_; }

  private:
    void little(std::uint64_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    std::string bytes_;
};

// Reads the body; every read checks what is left first and fails for good once one fails.
class Reader {
  public:
    // Borrows the bytes; they must stay alive as long as the reader is used.
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}

    bool ok() const { return ok_; }
    std::size_t left() const { return left_; }
    const std::string& error() const { return error_; }
    // Keeps the first message, since later failures are only consequences of it.
    void fail(const std::string& why) {
        if (ok_)
            error_ = why;
        ok_ = false;
    }

    // After a failure this returns 0 and moves nothing, so callers may chain reads but must test
    // ok() before they rely on a value.
    std::uint64_t little(int count, const char* what) {
        if (!ok_)
            return 0;
        if (left_ < static_cast<std::size_t>(count)) {
            fail(std::string("ends inside ") + what);
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<std::uint64_t>(data_[i]) << (8 * i);
        data_ += count;
        left_ -= static_cast<std::size_t>(count);
        return value;
    }
    std::uint8_t u8(const char* what) { return static_cast<std::uint8_t>(little(1, what)); }
    std::uint32_t u32(const char* what) { return static_cast<std::uint32_t>(little(4, what)); }
    std::uint64_t u64(const char* what) { return little(8, what); }
    float f32(const char* what) {
        std::uint32_t bits = u32(what);
        float value = 0.0f;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    std::string text(const char* what, std::size_t limit) {
        std::uint32_t size = u32(what);
        if (!ok_)
            return std::string();
        // Both tests come before the string is built, so a damaged length cannot cause a large
        // allocation.
        if (size > limit) {
            fail(std::string(what) + " of " + std::to_string(size) +
                 " bytes is above the limit of " + std::to_string(limit));
            return std::string();
        }
        if (size > left_) {
            fail(std::string("ends inside ") + what);
            return std::string();
        }
        std::string value(reinterpret_cast<const char*>(data_), size);
        data_ += size;
        left_ -= size;
        return value;
    }
    // A count of records of at least `minBytes` each, checked against the bytes left and the
    // limit, so that nothing is reserved from an unchecked number.
    std::size_t count(const char* what, std::size_t minBytes, std::size_t limit) {
        std::uint32_t value = u32(what);
        if (!ok_)
            return 0;
        // The product is taken in 64 bits so it cannot wrap. With 100 bytes left, 11 events of at
        // least 9 bytes pass (99) and 12 do not (108).
        if (value > limit || static_cast<std::uint64_t>(value) * minBytes > left_) {
            fail(std::string("absurd count of ") + what + " (" + std::to_string(value) + ")");
            return 0;
        }
        return value;
    }

  private:
    const std::uint8_t* data_;
    std::size_t left_;
    bool ok_ = true;
    std::string error_;
};

// Accepts only a plain entry of one directory: no separators, no "." or "..". A length-prefixed
// text can also hold a zero byte, at which a C string call would cut the name short.
bool isSafeFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void writePairs(Writer& out, const std::vector<std::pair<std::string, std::string>>& pairs) {
    out.u32(static_cast<std::uint32_t>(pairs.size()));
    for (const auto& pair : pairs) {
        out.text(pair.first);
        out.text(pair.second);
    }
}

void readEvents(Reader& in, ReplayFile& file) {
    // Events have no fixed maximum: passing left() as the limit leaves the size test to bound the
    // count.
    std::size_t count = in.count("events", kMinEventBytes, in.left());
    file.events.reserve(count);
    std::uint64_t lastFrame = 0;
    // While the window is away no frame runs, so the game can only come back in the frame it
    // went away in: a later event would never be reached and the replay would wait forever.
    bool away = false;
    for (std::size_t i = 0; i < count && in.ok(); ++i) {
        ReplayEvent event;
        event.frame = in.u64("an event's frame");
        std::uint8_t kind = in.u8("an event's kind");
        if (!in.ok())
            break;
        // The range must match ReplayEvent::Kind and is tested before the cast, so a new kind
        // needs the upper bound raised here.
        if (kind < 1 || kind > 8) {
            in.fail("event " + std::to_string(i) + " has the unknown kind " + std::to_string(kind));
            break;
        }
        if (event.frame < lastFrame) {
            in.fail("event " + std::to_string(i) + " goes back in time");
            break;
        }
        // After a Background at frame 120, a Foreground at 120 is accepted and one at 121 is
        // refused. Other events at frame 120 may come in between.
        if (away && event.frame != lastFrame) {
            in.fail("event " + std::to_string(i) + " comes while the window is away");
            break;
        }
        lastFrame = event.frame;
        event.kind = static_cast<ReplayEvent::Kind>(kind);
        if (event.kind == ReplayEvent::Kind::Background)
            away = true;
        else if (event.kind == ReplayEvent::Kind::Foreground)
            away = false;
        // The extra fields depend on the kind and mirror the branches in serializeReplay; the
        // remaining kinds carry only frame and kind.
        if (event.isTouch()) {
            event.touchId = static_cast<std::int32_t>(in.u32("a touch id"));
            event.x = in.f32("a touch location");
            event.y = in.f32("a touch location");
        } else if (event.kind == ReplayEvent::Kind::Text) {
            event.text = in.text("typed text", ReplayFile::kMaxTextBytes);
        }
        file.events.push_back(std::move(event));
    }
}

void readSavedFiles(Reader& in, ReplayFile& file) {
    std::size_t count = in.count("saved files", kMinPairBytes, ReplayFile::kMaxSavedFiles);
    std::size_t total = 0;
    for (std::size_t i = 0; i < count && in.ok(); ++i) {
        std::string name = in.text("a saved file's name", 255);
        std::string content = in.text("a saved file", ReplayFile::kMaxSavedFileBytes);
        if (!in.ok())
            break;
        if (!isSafeFileName(name)) {
            in.fail("a saved file has the unsafe name \"" + name + "\"");
            break;
        }
        // Files that each keep to their own limit can still add up: five of 16 MiB make 80 MiB, so
        // the fifth one is refused by the 64 MiB total.
        total += content.size();
        if (total > ReplayFile::kMaxSavedTotalBytes) {
            in.fail("the saved files are above the limit of their total size");
            break;
        }
        file.savedFiles.emplace_back(std::move(name), std::move(content));
    }
}

}  // namespace

// Writer and reader share this function, so changing the constant or the hash would make existing
// files fail their checksum.
std::uint64_t replayChecksum(const std::uint8_t* data, std::size_t size) {
    MyHash64 hash(0x52504C59);
    hash.Add(data, size);
    return hash.Get();
}

bool ReplayEvent::operator==(const ReplayEvent& other) const {
    // The coordinates are compared by their bits, matching how they are stored: a NaN equals the
    // same NaN, and 0.0 differs from -0.0. Comparing with == would let a faithful round trip look
    // like a change.
    return frame == other.frame && kind == other.kind && touchId == other.touchId &&
           std::memcmp(&x, &other.x, sizeof(x)) == 0 && std::memcmp(&y, &other.y, sizeof(y)) == 0 &&
           text == other.text;
}

// The list is searched in order, so the first of two equal names wins. An option stored with an
// empty value returns that value, not the fallback.
std::string ReplayFile::option(const std::string& name, const std::string& fallback) const {
    for (const auto& pair : options) {
        if (pair.first == name)
            return pair.second;
    }
    return fallback;
}

// The body is built separately because its size goes in front of it. A default ReplayFile gives a
// body of 48 bytes and, with 20 for the header and 8 for the checksum, a file of 76.
std::string serializeReplay(const ReplayFile& file) {
    Writer body;
    body.text(file.buildFingerprint);
    body.u64(file.dataFingerprint);
    body.u32(file.dataFileCount);
    body.u64(static_cast<std::uint64_t>(file.seed));
    writePairs(body, file.options);
    writePairs(body, file.savedFiles);
    body.u32(static_cast<std::uint32_t>(file.events.size()));
    for (const ReplayEvent& event : file.events) {
        body.u64(event.frame);
        body.u8(static_cast<std::uint8_t>(event.kind));
        if (event.isTouch()) {
            body.u32(static_cast<std::uint32_t>(event.touchId));
            body.f32(event.x);
            body.f32(event.y);
        } else if (event.kind == ReplayEvent::Kind::Text) {
            body.text(event.text);
        }
    }
    body.u32(static_cast<std::uint32_t>(file.checkpoints.size()));
    for (const ReplayCheckpoint& checkpoint : file.checkpoints) {
        body.u64(checkpoint.frame);
        body.text(checkpoint.line);
        body.u64(checkpoint.stateHash);
    }
    body.u64(file.finalFrame);

    Writer out;
    out.bytes().append(kMagic, sizeof(kMagic));
    out.u32(ReplayFile::kFormatVersion);
    out.u64(body.bytes().size());
    out.bytes() += body.bytes();
    // The checksum is computed before u64 appends it, so it covers the magic, the header and the
    // body but not itself.
    out.u64(replayChecksum(reinterpret_cast<const std::uint8_t*>(out.bytes().data()),
                           out.bytes().size()));
    return out.bytes();
}

bool saveReplay(const std::string& path, const ReplayFile& file) {
    std::string bytes = serializeReplay(file);
    return engine::writeFileAtomically(path, bytes.data(), bytes.size());
}

ReplayReadStatus readReplayBytes(const std::string& path, std::string& bytes, std::string& error) {
    struct stat info;
    // The type and size are settled before opening, so a directory or a pipe is never read and
    // nothing above the limit is allocated.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read " + path;
        return ReplayReadStatus::Unreadable;
    }
    if (static_cast<std::uint64_t>(info.st_size) > ReplayFile::kMaxFileBytes) {
        error = path + " is larger than any replay (" + std::to_string(info.st_size) + " bytes)";
        return ReplayReadStatus::Unreadable;
    }
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        error = "cannot read " + path;
        return ReplayReadStatus::Unreadable;
    }
    bytes.assign(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = bytes.empty() ? 0 : std::fread(&bytes[0], 1, bytes.size(), in);
    std::fclose(in);
    // A short read is not an error here: the bytes are cut to what arrived, and parseReplay finds
    // that they do not add up.
    bytes.resize(got);
    return ReplayReadStatus::Ok;
}

ReplayReadStatus parseReplay(const std::uint8_t* data, std::size_t size, ReplayFile& file,
                             std::string& error) {
    // Cleared first, so every early return below leaves an empty `file` and not the caller's old
    // contents.
    file = ReplayFile();
    if (size < sizeof(kMagic) || std::memcmp(data, kMagic, sizeof(kMagic)) != 0) {
        error = "not a replay file (bad magic)";
        return ReplayReadStatus::BadMagic;
    }
    // This also protects the subtraction further down: with fewer than 28 bytes `available` would
    // wrap around to a huge number.
    if (size < kHeaderBytes + kChecksumBytes) {
        error = "truncated: " + std::to_string(size) + " bytes, shorter than a header";
        return ReplayReadStatus::Truncated;
    }
    Reader header(data + sizeof(kMagic), kHeaderBytes - sizeof(kMagic));
    std::uint32_t version = header.u32("the version");
    std::uint64_t bodySize = header.u64("the body size");
    // The version is judged before the body size, because another version may lay out everything
    // after it differently.
    if (version != ReplayFile::kFormatVersion) {
        error = "format version " + std::to_string(version) + ", this program reads version " +
                std::to_string(ReplayFile::kFormatVersion);
        return ReplayReadStatus::BadVersion;
    }
    std::size_t available = size - kHeaderBytes - kChecksumBytes;
    if (bodySize > available) {
        error = "truncated: the header declares " + std::to_string(bodySize) +
                " bytes of records, the file holds " + std::to_string(available);
        return ReplayReadStatus::Truncated;
    }
    if (bodySize < available) {
        error = "damaged: " + std::to_string(available - bodySize) + " bytes follow the records";
        return ReplayReadStatus::BadData;
    }
    Reader trailer(data + size - kChecksumBytes, kChecksumBytes);
    // Checked before the records, so ordinary corruption is reported as a checksum mismatch and
    // not as some odd record. A match does not prove the records make sense, so they still get
    // their own checks.
    if (trailer.u64("the checksum") != replayChecksum(data, size - kChecksumBytes)) {
        error = "damaged: checksum mismatch";
        return ReplayReadStatus::BadChecksum;
    }

    Reader in(data + kHeaderBytes, static_cast<std::size_t>(bodySize));
    file.buildFingerprint = in.text("the build fingerprint", ReplayFile::kMaxTextBytes);
    file.dataFingerprint = in.u64("the content fingerprint");
    file.dataFileCount = in.u32("the content file count");
    file.seed = static_cast<std::int64_t>(in.u64("the seed"));
    // A failed count returns 0 and the loops also test ok(), so after the first failure the rest
    // of this function runs through without storing more than the record at hand.
    std::size_t options = in.count("options", kMinPairBytes, ReplayFile::kMaxOptions);
    for (std::size_t i = 0; i < options && in.ok(); ++i) {
        std::string name = in.text("an option's name", 64);
        std::string value = in.text("an option's value", ReplayFile::kMaxTextBytes);
        file.options.emplace_back(std::move(name), std::move(value));
    }
    readSavedFiles(in, file);
    readEvents(in, file);
    std::size_t checkpoints = in.count("run results", kMinCheckpointBytes, in.left());
    file.checkpoints.reserve(checkpoints);
    for (std::size_t i = 0; i < checkpoints && in.ok(); ++i) {
        ReplayCheckpoint checkpoint;
        checkpoint.frame = in.u64("a result's frame");
        checkpoint.line = in.text("a result line", ReplayFile::kMaxTextBytes);
        checkpoint.stateHash = in.u64("a result's state hash");
        file.checkpoints.push_back(std::move(checkpoint));
    }
    file.finalFrame = in.u64("the frame count");
    // Leftover bytes mean the records were shorter than the body the header declared.
    if (in.ok() && in.left() != 0)
        in.fail("damaged: " + std::to_string(in.left()) + " bytes after the last record");
    // An event at finalFrame itself is accepted, since an event's frame counts the frames finished
    // before it.
    if (in.ok() && !file.events.empty() && file.events.back().frame > file.finalFrame)
        in.fail("an event comes after the last frame");
    if (!in.ok()) {
        error = "damaged: " + in.error();
        // Drops the records read before the failure, so a caller never sees half a session.
        file = ReplayFile();
        return ReplayReadStatus::BadData;
    }
    return ReplayReadStatus::Ok;
}

// When the bytes cannot be read, `file` keeps its old contents; once parsing starts, a failure
// leaves it empty.
ReplayReadStatus loadReplay(const std::string& path, ReplayFile& file, std::string& error) {
    std::string bytes;
    ReplayReadStatus status = readReplayBytes(path, bytes, error);
    if (status != ReplayReadStatus::Ok)
        return status;
    return parseReplay(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), file,
                       error);
}
