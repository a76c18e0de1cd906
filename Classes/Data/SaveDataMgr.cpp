/*
 * Saves registered memory blocks to one file and loads them back. The file is a header with
 * version, payload length and checksum, then the blocks in ascending order number, each with its
 * own small header, all masked byte by byte. Init() and the registration of every block must come
 * before the first read or write, because the registered sizes define the layout. Reading and
 * writing share ReadOne() and CheckBytes(), which sort a file into valid, absent, damaged or
 * unreadable; that state decides whether it is loaded, replaced, moved aside or left alone.
 */
#include "Classes/Data/SaveDataMgr.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Classes/Frame/MyDebug.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileOps.h"
#include "engine/io/FileUtils.h"

namespace {

// Masking constant added to the position function.
const unsigned int MASK_CONSTANT = 0xA7;
// Four bytes of order number and four bytes of block size.
const int BLOCK_HEADER_SIZE = 8;
// The generation a write replaced, beside the file.
const char* const PREVIOUS_SUFFIX = ".prev";

// Writes the lowest byte first whatever the machine's byte order: 300 becomes 2C 01 00 00. The
// buffer must already have four bytes from the offset on.
void PutInt32(std::vector<unsigned char>& roBuffer, std::size_t uOffset, int iValue) {
    std::uint32_t uValue = static_cast<std::uint32_t>(iValue);
    for (int i = 0; i < 4; ++i)
        roBuffer[uOffset + i] = static_cast<unsigned char>(uValue >> (8 * i));
}

// Reverses PutInt32. Each byte is widened to unsigned before the shift, so a high top byte does
// not overflow a signed int.
int GetInt32(const unsigned char* pucBytes) {
    std::uint32_t uValue = 0;
    for (int i = 0; i < 4; ++i)
        uValue |= static_cast<std::uint32_t>(pucBytes[i]) << (8 * i);
    return static_cast<int>(uValue);
}

}  // namespace

SaveDataMgr::SaveDataMgr() : _bInit(false), _iTotalSize(0), _iVersion(_CURRENT_VERSION) {
    _szFileName[0] = '\0';
}

SaveDataMgr::~SaveDataMgr() {
    _mapSaveData.clear();
}

// Depends on the position alone, so applying it twice by XOR restores the byte. Position 0 gives
// 0xA7, position 1 gives 13 + 0 + 0xA7 = 0xB4, and position 2 gives 14 + 0xA7 = 0xB5. Any change
// here makes existing files unreadable.
unsigned char SaveDataMgr::MaskByte(int iPosition) {
    unsigned int uPosition = static_cast<unsigned int>(iPosition);
    unsigned int uValue =
        (uPosition & 1) ? uPosition * 13u + (uPosition >> 3) : (uPosition * 7u) ^ (uPosition >> 2);
    return static_cast<unsigned char>((uValue + MASK_CONSTANT) & 0xFF);
}

// The first accepted name stays for the life of the object. After a refused one the object remains
// uninitialised, so reads and writes return 0, but another call may still set a name.
void SaveDataMgr::Init(const char* szFileName) {
    if (_bInit)
        return;
    // The name is joined to the writable directory; a separator or a parent reference would
    // let it write elsewhere.
    if (!szFileName || !szFileName[0] || std::strchr(szFileName, '/') ||
        std::strchr(szFileName, '\\') || std::strcmp(szFileName, ".") == 0 ||
        std::strcmp(szFileName, "..") == 0) {
        MyDebug::Log(LogType_Save, "[Error] Save file name refused: %s",
                     szFileName ? szFileName : "(null)");
        return;
    }
    // Longer names are cut; strncpy adds no terminator then, so the next line does.
    std::strncpy(_szFileName, szFileName, _MAX_FILE_NAME);
    _szFileName[_MAX_FILE_NAME] = '\0';
    _bInit = true;
}

// Only the pointer is stored, so the memory must outlive the last read or write. Blocks are kept
// by order number, which makes the file layout independent of the order of registration. A
// repeated number is refused and the first block stays.
void SaveDataMgr::ResgisterSaveData(int iOrder, void* pData, int iSize) {
    if (_mapSaveData.count(iOrder)) {
        MyDebug::Log(LogType_Save, "[Error] Duplicate save data order!");
        return;
    }
    // A block of size 0 may have a null pointer; it takes up only its header in the file.
    if (iSize < 0 || (iSize > 0 && !pData)) {
        MyDebug::Log(LogType_Save, "[Error] Save data block refused! order = %d, size = %d", iOrder,
                     iSize);
        return;
    }
    _mapSaveData[iOrder] = SAVE_DATA_BLOCK{pData, iSize};
    // The 100 two-byte role records, for example, would add 200 + 8 = 208 bytes.
    _iTotalSize += iSize + BLOCK_HEADER_SIZE;
}

bool SaveDataMgr::GetFilePath(char* szPath, int iCapacity) const {
    const std::string& szDirectory = engine::FileUtils::getInstance().getWritablePath();
    // Without a writable directory the name would land in the working directory.
    if (!_bInit || szDirectory.empty())
        return false;
    // snprintf returns the length it needed, so a path that does not fit is refused and never used
    // in its cut form.
    int iLength = std::snprintf(szPath, iCapacity, "%s%s", szDirectory.c_str(), _szFileName);
    return iLength > 0 && iLength < iCapacity;
}

// Returns 1 when the file was written and 0 otherwise.
int SaveDataMgr::WriteToFile() {
    char szPath[4096];
    if (!GetFilePath(szPath, sizeof(szPath)))
        return 0;
    const std::string szCurrent(szPath);

    // What the write replaces decides what happens to it: a good file becomes the previous
    // copy, a damaged one is moved aside first, an unreadable one is never written over.
    int iIgnored = 0;
    bool bKeepPrevious = false;
    // Checks without loading: a load here would overwrite the live data that is about to be saved
    // with the old contents.
    switch (ReadOne(szCurrent, false, iIgnored)) {
        case FileState::Valid:
            bKeepPrevious = true;
            break;
        case FileState::Absent:
            break;
        case FileState::Damaged:
            // If the damaged file cannot be moved, the save is given up so that the file is not
            // lost.
            if (!MoveAside(szCurrent))
                return 0;
            break;
        case FileState::Unreadable:
            return 0;
    }

    std::vector<unsigned char> vecFile(_HEADER_SIZE + _iTotalSize);
    std::size_t uOffset = _HEADER_SIZE;
    for (const auto& oEntry : _mapSaveData) {
        PutInt32(vecFile, uOffset, oEntry.first);
        PutInt32(vecFile, uOffset + 4, oEntry.second.iSize);
        uOffset += BLOCK_HEADER_SIZE;
        if (oEntry.second.iSize > 0) {
            std::memcpy(&vecFile[uOffset], oEntry.second.pData, oEntry.second.iSize);
        }
        uOffset += oEntry.second.iSize;
    }
    unsigned int uChecksum = 0;
    // The mask position counts from the start of the payload, not of the file. The sum is taken
    // over masked bytes, which lets a reader check it before unmasking anything.
    for (int i = 0; i < _iTotalSize; ++i) {
        unsigned char& rucByte = vecFile[_HEADER_SIZE + i];
        rucByte ^= MaskByte(i);
        uChecksum = (uChecksum + rucByte) & 0xFF;
    }
    PutInt32(vecFile, 0, _CURRENT_VERSION);
    PutInt32(vecFile, 4, _iTotalSize);
    PutInt32(vecFile, 8, static_cast<int>(uChecksum));

    // Only a file that passed its checks is named as the next previous copy, so a damaged one
    // cannot push out an older good one.
    const std::string szPrevious = bKeepPrevious ? szCurrent + PREVIOUS_SUFFIX : std::string();
    return engine::writeFileAtomically(szCurrent, vecFile.data(), vecFile.size(), szPrevious) ? 1
                                                                                              : 0;
}

// Returns 1 when the file or its previous copy was loaded. The flag is 1 when the version read
// differs from the current one, which does not stop the load; it describes the last file examined,
// so it has a meaning only together with a result of 1.
int SaveDataMgr::ReadFromFile(int& riVersionFlag) {
    riVersionFlag = 0;
    char szPath[4096];
    if (!GetFilePath(szPath, sizeof(szPath)))
        return 0;
    const std::string szCurrent(szPath);
    const std::string szPrevious = szCurrent + PREVIOUS_SUFFIX;

    FileState eCurrent = ReadOne(szCurrent, true, riVersionFlag);
    if (eCurrent == FileState::Valid)
        return 1;
    // Defaults are used, but the file is left for the next start to try again.
    if (eCurrent == FileState::Unreadable)
        return 0;

    // Absent: a first start, or a crash between the two renames of a write. Damaged: the
    // generation before it is the best that is left.
    FileState ePrevious = ReadOne(szPrevious, true, riVersionFlag);
    if (ePrevious == FileState::Valid) {
        if (eCurrent == FileState::Absent) {
            MyDebug::Log(LogType_Save, "[Save] %s is missing, loaded its previous copy",
                         _szFileName);
        } else {
            MyDebug::Log(LogType_Save, "[Error] %s failed its checks, loaded its previous copy",
                         _szFileName);
            // Frees the name, so the next write finds no file there and leaves the good previous
            // copy as it is.
            MoveAside(szCurrent);
        }
        return 1;
    }
    // With neither file present this is a first start, which is not worth an error.
    if (eCurrent == FileState::Absent && ePrevious == FileState::Absent)
        return 0;
    if (eCurrent == FileState::Damaged)
        MoveAside(szCurrent);
    if (ePrevious == FileState::Damaged)
        MoveAside(szPrevious);
    MyDebug::Log(LogType_Save, "[Error] %s has no readable generation left, starting from defaults",
                 _szFileName);
    return 0;
}

SaveDataMgr::FileState SaveDataMgr::ReadOne(const std::string& szPath, bool bLoad,
                                            int& riVersionFlag) {
    // Non-blocking, so that a FIFO in the file's place cannot stop the start.
    int iFile = ::open(szPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (iFile < 0) {
        // Only a missing file counts as absent. Any other error may hide an existing save, which
        // must not be written over.
        if (errno == ENOENT)
            return FileState::Absent;
        ReportUnreadable(szPath, std::strerror(errno));
        return FileState::Unreadable;
    }
    struct stat oInfo;
    // Asks the open descriptor and not the path, so the file examined is the one that is read.
    if (::fstat(iFile, &oInfo) != 0 || !S_ISREG(oInfo.st_mode)) {
        ::close(iFile);
        ReportUnreadable(szPath, "not a regular file");
        return FileState::Unreadable;
    }
    // Checked before the buffer is allocated, so an absurd size costs no memory.
    if (oInfo.st_size > _MAX_FILE_SIZE) {
        ::close(iFile);
        if (bLoad) {
            MyDebug::Log(LogType_Save, "[Error] Save file %s is %lld bytes, larger than any save",
                         szPath.c_str(), static_cast<long long>(oInfo.st_size));
        }
        return FileState::Damaged;
    }
    std::vector<unsigned char> vecFile(static_cast<std::size_t>(oInfo.st_size));
    std::size_t uRead = 0;
    // One read may deliver less than asked for, so it repeats until the buffer is full or the file
    // ends; an interrupted call is simply tried again.
    while (uRead < vecFile.size()) {
        ssize_t iCount = ::read(iFile, &vecFile[uRead], vecFile.size() - uRead);
        if (iCount < 0 && errno == EINTR)
            continue;
        if (iCount < 0) {
            // Saved first, because close may change errno.
            int iError = errno;
            ::close(iFile);
            ReportUnreadable(szPath, std::strerror(iError));
            return FileState::Unreadable;
        }
        if (iCount == 0)
            break;
        uRead += static_cast<std::size_t>(iCount);
    }
    ::close(iFile);
    // A file that shrank while read is as cut as one that was short to begin with.
    vecFile.resize(uRead);
    return CheckBytes(vecFile, bLoad, riVersionFlag);
}

// Checks the checksum, then the length, then each block against its registration. With bLoad false
// it changes neither the registered memory nor the stored version and stays silent.
SaveDataMgr::FileState SaveDataMgr::CheckBytes(const std::vector<unsigned char>& roFile, bool bLoad,
                                               int& riVersionFlag) {
    // A short header reads as zeros, like a short payload.
    unsigned char aucHeader[_HEADER_SIZE] = {};
    std::size_t uHeaderRead = roFile.size() < sizeof(aucHeader) ? roFile.size() : sizeof(aucHeader);
    if (uHeaderRead > 0)
        std::memcpy(aucHeader, roFile.data(), uHeaderRead);
    int iVersion = GetInt32(aucHeader);
    int iLength = GetInt32(aucHeader + 4);
    int iStoredChecksum = GetInt32(aucHeader + 8);
    // A negative length would turn into a huge one when converted to size_t.
    if (iLength < 0)
        iLength = 0;
    if (bLoad) {
        _iVersion = iVersion;
        riVersionFlag = iVersion != _CURRENT_VERSION ? 1 : 0;
    }

    const unsigned char* pucPayload = roFile.data() + uHeaderRead;
    std::size_t uAvailable = roFile.size() - uHeaderRead;
    // The sum covers no more than what is really there; bytes after the stated length are ignored.
    std::size_t uPresent = static_cast<std::size_t>(iLength) < uAvailable
                               ? static_cast<std::size_t>(iLength)
                               : uAvailable;
    unsigned int uChecksum = 0;
    for (std::size_t i = 0; i < uPresent; ++i)
        uChecksum = (uChecksum + pucPayload[i]) & 0xFF;
    bool bTruncated =
        uHeaderRead < sizeof(aucHeader) || uPresent < static_cast<std::size_t>(iLength);

    if (static_cast<int>(uChecksum) != iStoredChecksum) {
        if (bLoad)
            MyDebug::Log(LogType_Save, "[Error] User override save data!");
        return FileState::Damaged;
    }
    // A cut file whose lost bytes happen to keep the checksum would load zeros in their place.
    if (bTruncated) {
        if (bLoad)
            MyDebug::Log(LogType_Save, "[Error] Save data size not confirm!");
        return FileState::Damaged;
    }

    // Only the bytes the registered blocks can use are unmasked; the rest was only summed.
    int iKept = iLength < _iTotalSize ? iLength : _iTotalSize;
    std::vector<unsigned char> vecPayload(pucPayload, pucPayload + iKept);
    // Positions start at 0 with the payload, as in WriteToFile().
    for (int i = 0; i < iKept; ++i)
        vecPayload[i] ^= MaskByte(i);
    int iOffset = 0;
    // Walks the blocks in the order in which they were written. Each stored size must equal the
    // registered one, so changing a block's size makes older files count as damaged, and so does
    // adding a block at the end. Further data after the last registered block is accepted.
    for (const auto& oEntry : _mapSaveData) {
        const SAVE_DATA_BLOCK& roBlock = oEntry.second;
        // The order of the tests matters: the block header must be present before its size is
        // read, and the size must match before the rest is measured against it.
        if (iKept - iOffset < BLOCK_HEADER_SIZE ||
            GetInt32(&vecPayload[iOffset + 4]) != roBlock.iSize ||
            iKept - iOffset - BLOCK_HEADER_SIZE < roBlock.iSize) {
            if (bLoad)
                MyDebug::Log(LogType_Save, "[Error] Save data size not confirm!");
            return FileState::Damaged;
        }
        iOffset += BLOCK_HEADER_SIZE;
        if (bLoad && roBlock.iSize > 0)
            std::memcpy(roBlock.pData, &vecPayload[iOffset], roBlock.iSize);
        iOffset += roBlock.iSize;
    }
    return FileState::Valid;
}

// Renames a failed file in its own folder instead of deleting it. On false the file is still at
// its old path, and WriteToFile() then refuses to write.
bool SaveDataMgr::MoveAside(const std::string& szPath) {
    // The real date only names the kept file; nothing of a run depends on it.
    std::time_t tNow = std::time(nullptr);
    std::tm oDate = {};
    gmtime_r(&tNow, &oDate);
    char szDate[32];
    std::strftime(szDate, sizeof(szDate), "%Y%m%d-%H%M%S", &oDate);
    std::string szBase = szPath + ".damaged-" + szDate;
    std::string szTarget = szBase;
    struct stat oInfo;
    // Tries the plain name, then "-1", "-2" and so on, because rename would replace an earlier
    // kept file. lstat also counts a link with a missing target as taken.
    for (int i = 1; ::lstat(szTarget.c_str(), &oInfo) == 0; ++i)
        szTarget = szBase + "-" + std::to_string(i);
    if (engine::FileOps::getInstance().rename(szPath.c_str(), szTarget.c_str()) != 0) {
        MyDebug::Log(LogType_Save,
                     "[Error] Save file %s failed its checks and cannot be moved "
                     "aside; it is kept and not written over",
                     szPath.c_str());
        return false;
    }
    MyDebug::Log(LogType_Save, "[Error] Save file %s failed its checks, kept as %s", szPath.c_str(),
                 szTarget.c_str());
    return true;
}

// Logs once per object: each later save checks the file again and would repeat the message.
void SaveDataMgr::ReportUnreadable(const std::string& szPath, const char* szWhy) {
    if (_bUnreadableReported)
        return;
    _bUnreadableReported = true;
    MyDebug::Log(LogType_Save,
                 "[Error] Save file %s cannot be read (%s): running from defaults, the file is "
                 "not written over",
                 szPath.c_str(), szWhy);
}
