#pragma once

#include <map>
#include <string>
#include <vector>

// One registered block: memory owned by the registering manager.
struct SAVE_DATA_BLOCK {
    void* pData;
    int iSize;
};

// The save container: writes the registered blocks, in increasing order number, into one file
// in the writable directory and reads them back into the same memory. The file holds the
// format version, the payload length, a checksum of the stored bytes and the masked payload
// (docs/save-files.md). It does not own the blocks and must not outlive their owner.
//
// Each write keeps the file it replaces as "NAME.prev" when that file passes the checks; a read
// whose checks fail on "NAME" loads "NAME.prev" instead. A file that fails the checks is moved
// aside under a dated name ("NAME.damaged-YYYYMMDD-HHMMSS"), never overwritten or deleted. A
// file that exists but cannot be read (no permission, not a regular file) is never written
// over: reads and writes refuse it, so the game runs from defaults and tries again next start.
class SaveDataMgr {
  public:
    static const int _CURRENT_VERSION = 6;
    static const int _HEADER_SIZE = 12;
    static const int _MAX_FILE_NAME = 259;
    // No save comes near this; a larger file is refused without being read.
    static const int _MAX_FILE_SIZE = 1 << 20;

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
    // 1 when every registered block was read, from the file or else from its previous copy.
    // riVersionFlag is 1 when the stored version is not the current one. A damaged file leaves
    // the blocks untouched, except that a block-size mismatch keeps the blocks read before it.
    int ReadFromFile(int& riVersionFlag);

    // The position-dependent mask; masking twice gives the byte back.
    static unsigned char MaskByte(int iPosition);

    bool _bInit;
    char _szFileName[260];
    std::map<int, SAVE_DATA_BLOCK> _mapSaveData;
    int _iTotalSize;
    int _iVersion;

  private:
    enum class FileState { Valid, Absent, Unreadable, Damaged };

    bool GetFilePath(char* szPath, int iCapacity) const;
    // Runs every check on one file. With bLoad, fills the blocks, _iVersion and the version
    // flag and logs what fails; without, only tells whether the file is valid, quietly.
    FileState ReadOne(const std::string& szPath, bool bLoad, int& riVersionFlag);
    FileState CheckBytes(const std::vector<unsigned char>& roFile, bool bLoad, int& riVersionFlag);
    // Moves a file that failed the checks to a dated name beside it; false when it stays.
    bool MoveAside(const std::string& szPath);
    void ReportUnreadable(const std::string& szPath, const char* szWhy);

    // The refusal of an unreadable file is logged once per container.
    bool _bUnreadableReported = false;
};
