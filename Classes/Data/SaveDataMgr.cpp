#include "Classes/Data/SaveDataMgr.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Classes/Frame/MyDebug.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"

namespace {

// Masking constant added to the position function.
const unsigned int MASK_CONSTANT = 0xA7;
const int BLOCK_HEADER_SIZE = 8;

void PutInt32(std::vector<unsigned char>& roBuffer, std::size_t uOffset, int iValue) {
    std::uint32_t uValue = static_cast<std::uint32_t>(iValue);
    for (int i = 0; i < 4; ++i)
        roBuffer[uOffset + i] = static_cast<unsigned char>(uValue >> (8 * i));
}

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

unsigned char SaveDataMgr::MaskByte(int iPosition) {
    unsigned int uPosition = static_cast<unsigned int>(iPosition);
    unsigned int uValue =
        (uPosition & 1) ? uPosition * 13u + (uPosition >> 3) : (uPosition * 7u) ^ (uPosition >> 2);
    return static_cast<unsigned char>((uValue + MASK_CONSTANT) & 0xFF);
}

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
    std::strncpy(_szFileName, szFileName, _MAX_FILE_NAME);
    _szFileName[_MAX_FILE_NAME] = '\0';
    _bInit = true;
}

void SaveDataMgr::ResgisterSaveData(int iOrder, void* pData, int iSize) {
    if (_mapSaveData.count(iOrder)) {
        MyDebug::Log(LogType_Save, "[Error] Duplicate save data order!");
        return;
    }
    if (iSize < 0 || (iSize > 0 && !pData)) {
        MyDebug::Log(LogType_Save, "[Error] Save data block refused! order = %d, size = %d", iOrder,
                     iSize);
        return;
    }
    _mapSaveData[iOrder] = SAVE_DATA_BLOCK{pData, iSize};
    _iTotalSize += iSize + BLOCK_HEADER_SIZE;
}

bool SaveDataMgr::GetFilePath(char* szPath, int iCapacity) const {
    const std::string& szDirectory = engine::FileUtils::getInstance().getWritablePath();
    // Without a writable directory the name would land in the working directory.
    if (!_bInit || szDirectory.empty())
        return false;
    int iLength = std::snprintf(szPath, iCapacity, "%s%s", szDirectory.c_str(), _szFileName);
    return iLength > 0 && iLength < iCapacity;
}

int SaveDataMgr::WriteToFile() {
    char szPath[4096];
    if (!GetFilePath(szPath, sizeof(szPath)))
        return 0;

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
    for (int i = 0; i < _iTotalSize; ++i) {
        unsigned char& rucByte = vecFile[_HEADER_SIZE + i];
        rucByte ^= MaskByte(i);
        uChecksum = (uChecksum + rucByte) & 0xFF;
    }
    PutInt32(vecFile, 0, _CURRENT_VERSION);
    PutInt32(vecFile, 4, _iTotalSize);
    PutInt32(vecFile, 8, static_cast<int>(uChecksum));

    return engine::writeFileAtomically(szPath, vecFile.data(), vecFile.size()) ? 1 : 0;
}

int SaveDataMgr::ReadFromFile(int& riVersionFlag) {
    riVersionFlag = 0;
    char szPath[4096];
    if (!GetFilePath(szPath, sizeof(szPath)))
        return 0;
    FILE* poFile = std::fopen(szPath, "rb");
    if (!poFile)
        return 0;

    // A short header reads as zeros, like a short payload.
    unsigned char aucHeader[_HEADER_SIZE] = {};
    std::size_t uHeaderRead = std::fread(aucHeader, 1, sizeof(aucHeader), poFile);
    _iVersion = GetInt32(aucHeader);
    if (_iVersion != _CURRENT_VERSION)
        riVersionFlag = 1;
    int iLength = GetInt32(aucHeader + 4);
    int iStoredChecksum = GetInt32(aucHeader + 8);
    if (iLength < 0)
        iLength = 0;

    // Only the bytes the registered blocks can use are kept; the rest is only summed, so a
    // huge declared length costs no memory.
    int iKept = iLength < _iTotalSize ? iLength : _iTotalSize;
    std::vector<unsigned char> vecPayload(iKept);
    unsigned int uChecksum = 0;
    long long llPosition = 0;
    unsigned char aucChunk[4096];
    while (llPosition < iLength) {
        long long llWanted = iLength - llPosition;
        std::size_t uWanted = llWanted < static_cast<long long>(sizeof(aucChunk))
                                  ? static_cast<std::size_t>(llWanted)
                                  : sizeof(aucChunk);
        std::size_t uRead = std::fread(aucChunk, 1, uWanted, poFile);
        for (std::size_t i = 0; i < uRead; ++i, ++llPosition) {
            uChecksum = (uChecksum + aucChunk[i]) & 0xFF;
            if (llPosition < iKept) {
                vecPayload[llPosition] = aucChunk[i] ^ MaskByte(static_cast<int>(llPosition));
            }
        }
        if (uRead < uWanted)
            break;
    }
    std::fclose(poFile);
    bool bTruncated = uHeaderRead < sizeof(aucHeader) || llPosition < iLength;

    if (static_cast<int>(uChecksum) != iStoredChecksum) {
        MyDebug::Log(LogType_Save, "[Error] User override save data!");
        return 0;
    }
    // A cut file whose lost bytes happen to keep the checksum would load zeros in their place.
    if (bTruncated) {
        MyDebug::Log(LogType_Save, "[Error] Save data size not confirm!");
        return 0;
    }

    int iOffset = 0;
    for (const auto& oEntry : _mapSaveData) {
        const SAVE_DATA_BLOCK& roBlock = oEntry.second;
        if (iKept - iOffset < BLOCK_HEADER_SIZE ||
            GetInt32(&vecPayload[iOffset + 4]) != roBlock.iSize ||
            iKept - iOffset - BLOCK_HEADER_SIZE < roBlock.iSize) {
            MyDebug::Log(LogType_Save, "[Error] Save data size not confirm!");
            return 0;
        }
        iOffset += BLOCK_HEADER_SIZE;
        if (roBlock.iSize > 0)
            std::memcpy(roBlock.pData, &vecPayload[iOffset], roBlock.iSize);
        iOffset += roBlock.iSize;
    }
    return 1;
}
