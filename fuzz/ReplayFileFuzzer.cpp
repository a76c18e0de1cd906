// The replay reader on any bytes: it refuses or reads within its limits, and what it reads
// writes back to the same bytes. The first input byte chooses a repair so that the fuzzer also
// reaches the checks behind the checksum: bit 0 puts the right checksum on the rest.
#include <cstdint>
#include <string>

#include "fuzz/FuzzEnvironment.h"
#include "platform/desktop/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uSize) {
    if (uSize == 0)
        return 0;
    std::string szBytes(reinterpret_cast<const char*>(pucData + 1), uSize - 1);
    if ((pucData[0] & 1) && szBytes.size() >= 8) {
        std::uint64_t ulSum = replayChecksum(reinterpret_cast<const std::uint8_t*>(szBytes.data()),
                                             szBytes.size() - 8);
        for (int i = 0; i < 8; ++i)
            szBytes[szBytes.size() - 8 + i] = static_cast<char>((ulSum >> (8 * i)) & 0xFF);
    }
    ReplayFile oFile;
    std::string szError;
    ReplayReadStatus eStatus = parseReplay(reinterpret_cast<const std::uint8_t*>(szBytes.data()),
                                           szBytes.size(), oFile, szError);
    if (eStatus != ReplayReadStatus::Ok) {
        fuzz::Check(!szError.empty(), "a refused replay says why");
        fuzz::Check(oFile.events.empty() && oFile.savedFiles.empty(),
                    "a refused replay keeps nothing");
        return 0;
    }
    fuzz::Check(serializeReplay(oFile) == szBytes, "a replay read writes back the same bytes");
    for (std::size_t i = 1; i < oFile.events.size(); ++i)
        fuzz::Check(oFile.events[i - 1].frame <= oFile.events[i].frame, "events keep their order");
    return 0;
}
