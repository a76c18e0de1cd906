#pragma once

#include <map>

// One registered block: memory owned by the registering manager.
struct SAVE_DATA_BLOCK {
    void* pData;
    int iSize;
};

// The save container: writes the registered blocks, in increasing order number, into one file
// in the writable directory and reads them back into the same memory. The file holds the
// format version, the payload length, a checksum of the stored bytes and the masked payload
// (docs/save-files.md). It does not own the blocks and must not outlive their owner.
class SaveDataMgr {
  public:
    static const int _CURRENT_VERSION = 6;
    static const int _HEADER_SIZE = 12;
    static const int _MAX_FILE_NAME = 259;

    SaveDataMgr();
    ~SaveDataMgr();

    // The first call fixes the file name (relative to the writable directory, cut to 259
    // characters); later calls do nothing. A name that could leave the writable directory is
    // refused and the container stays uninitialised.
    void Init(const char* szFileName);
    // A repeated order number is logged and ignored.
    void ResgisterSaveData(int iOrder, void* pData, int iSize);
    // Replaces the whole file so that an interruption leaves the old or the new file.
    // 1 on success, 0 when the file cannot be written (the old file is then kept).
    int WriteToFile();
    // 1 when every registered block was read. riVersionFlag is 1 when the stored version is not
    // the current one. A damaged file leaves the blocks untouched, except that a block-size
    // mismatch keeps the blocks read before it.
    int ReadFromFile(int& riVersionFlag);

    // The position-dependent mask; masking twice gives the byte back.
    static unsigned char MaskByte(int iPosition);

    bool _bInit;
    char _szFileName[260];
    std::map<int, SAVE_DATA_BLOCK> _mapSaveData;
    int _iTotalSize;
    int _iVersion;

  private:
    bool GetFilePath(char* szPath, int iCapacity) const;
};
