#pragma once

#include <cstdint>

#include "Classes/Data/MyGameStateListener.h"
#include "Classes/Data/SaveDataMgr.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Platform/ParsePlayerData.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

// The player's progress ("Pdf.bin") and the numbers of the run in progress. Nothing saves
// automatically: callers call SaveData() after changes they want kept. Members are read
// directly by the game; the run's level and rescued count change only through SetNowLevel and
// AddRescued, which keep their check copies.
class MyPlayerDataMgr : public MyGameStateListener<MyPlayerDataMgr> {
  public:
    static MyPlayerDataMgr* GetInstance();
    static void Release();

    // Loads "Pdf.bin"; a missing or damaged file gives a new player and a fresh file.
    void InitData();
    void BindSaveData();
    void AssignDefaultData();
    void SaveData();

    // Never below 0; always sends "eCoinUpdate" / "eDiamondUpdate".
    void AddCoin(int iAmount);
    void AddDiamond(int iAmount);
    // Sends "eThemeChange" when the theme changes.
    void SetThemeType(ThemeType eThemeType);
    // Sends "eRoleSelect", then sets the role's theme, when the leader changes.
    void SetLastSelRoleID(int iRoleID);
    // True when iFloor is a new best record (then stored).
    bool CheckAndSetBestRecord(int iFloor);
    // Only deeper floors count; sends "eLevelUpdate".
    void SetNowLevel(int iFloor);
    void SetEnergy(int iEnergy);
    void AddEnergy(int iDelta);
    // Sends "eRoleNumUpdate" when the team size changes.
    void SetRoleNumber(unsigned char ucRoleNumber);
    // One more role joined the team during the run.
    void AddRescued();
    // Resets the numbers of the run.
    void ClearGameKeep();

    // The run's level and rescued count agree with their check copies.
    bool IsRunDataIntact() const;
    // The run's level as its check copy holds it.
    int GetCheckedNowLevel() const;

    void OnEventGameStateChange(engine::EventCustom* poEvent);

    // Fills a cloud record from the local data (the record is zeroed first).
    void RetriveL2PParsePlayerData(ParsePlayerData* poData);
    // The player chose the received cloud record: it replaces the local data, which is saved.
    void ActiveParseData();
    // The player kept the local data: only the cloud record's identifier is adopted.
    void ActiveLocalData();

    SaveDataMgr _oSaveData;
    bool _bNewPlayer = false;
    int _iCoin = 0;
    int _iDiamond = 0;
    int _iFriendCount = 0;
    int _iBestRecord = 0;
    int _iLastSelRoleID = 1;
    char _szName[17] = {};
    char _szChartsID[11] = {};
    signed char _cDestiny = 0;
    bool _bNoAd = false;
    int _uLastLoginGetTime = 0;
    bool _bAdOn = true;
    bool _bTavoLink = false;
    char _szCloudID[11] = {};
    char _szFBID[21] = {};
    bool _bPublish = false;
    ParsePlayerData _oCloudData = {};
    bool _bCloudData = false;
    ThemeType _eThemeType = ThemeType_None;
    int _iNowLevel = 1;
    int _iEnergy = 0;
    unsigned char _ucRoleNumber = 0;
    unsigned short _usRescued = 0;
    unsigned short _usKeys = 0;
    float _fRoleScale = 0.6f;
    bool _bTreasure = true;
    unsigned short _usDeadCount = 0;
    unsigned short _usGhostFireballKills = 0;
    unsigned short _usDeviceKills = 0;
    unsigned short _usThornMineKills = 0;

    static const char* const _FILE_NAME;
    static const int _DEFAULT_DIAMOND = 20;
    static const int _DEFAULT_ROLE_ID = 1;

  private:
    MyPlayerDataMgr();
    ~MyPlayerDataMgr();
    std::uint32_t EncodeCheck(std::uint32_t uValue) const;
    // Terminates the texts and normalises the flags of a file that passed its checksum.
    void SanitizeLoadedData();

    std::uint32_t _uCheckKey = 0;
    std::uint32_t _uNowLevelCheck = 0;
    std::uint32_t _uRescuedCheck = 0;

    static MyPlayerDataMgr* _oInstance;
};
