/*
 * The player's saved values and the counters of a single run live here. Saved members are bound by
 * address to numbered slots of _oSaveData, which reads and writes the file. Run counters are reset
 * at construction and on each GameState_Wait event. Several setters also send an event carrying a
 * pointer to the new value, but they do not write the file; SaveData does that. Level and rescued
 * count each have an encoded twin that must be updated together with the value.
 */
#include "Classes/Data/MyPlayerDataMgr.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/Platform/MyFBMgr.h"
#include "engine/events/EventCustom.h"

MyPlayerDataMgr* MyPlayerDataMgr::_oInstance = nullptr;
const char* const MyPlayerDataMgr::_FILE_NAME = "Pdf.bin";

namespace {

const int OLD_FILE_VERSION = 5;
// Odd, so that the check encoding can be undone.
const std::uint32_t CHECK_FACTOR = 0x9E3779B1u;

int ClampedSum(int iValue, int iDelta) {
    // The sum is made in 64 bits because the int addition could overflow. INT_MAX plus 1 stays
    // INT_MAX, and 30 minus 50 gives 0.
    long long llSum = static_cast<long long>(iValue) + iDelta;
    if (llSum < 0)
        return 0;
    return llSum > INT_MAX ? INT_MAX : static_cast<int>(llSum);
}

// A byte read from a file into a bool may hold any value.
bool NormalisedBool(const bool& rbValue) {
    // The byte is copied out because reading a bool that holds something other than 0 or 1 is
    // undefined behaviour. A byte of 7 becomes true.
    unsigned char ucByte;
    std::memcpy(&ucByte, &rbValue, 1);
    return ucByte != 0;
}

}  // namespace

MyPlayerDataMgr* MyPlayerDataMgr::GetInstance() {
    if (!_oInstance)
        _oInstance = new MyPlayerDataMgr();
    return _oInstance;
}

void MyPlayerDataMgr::Release() {
    delete _oInstance;
    _oInstance = nullptr;
}

MyPlayerDataMgr::MyPlayerDataMgr() {
    // Drawn outside the game's random sequence so that seeded runs stay the same.
    _uCheckKey = static_cast<std::uint32_t>(std::time(nullptr)) ^
                 static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this) >> 4) ^
                 0x5BD1E995u;
    InitData();
    // This comes after the check key is set and after InitData, since it encodes with that key and
    // reads _bNewPlayer to choose the role scale.
    ClearGameKeep();
    RegistEventGameStateChange();
}

MyPlayerDataMgr::~MyPlayerDataMgr() {
    UnregistEventGameStateChange();
}

void MyPlayerDataMgr::InitData() {
    _bNewPlayer = false;
    _bPublish = false;
    _bCloudData = false;
    std::memset(&_oCloudData, 0, sizeof(_oCloudData));
    _bAdOn = true;

    _oSaveData.Init(_FILE_NAME);
    // The bindings are made once; a repeated InitData reuses them.
    if (_oSaveData._mapSaveData.empty())
        BindSaveData();
    int iVersionFlag = 0;
    // When the file can't be read, the defaults are written out at once, so the next start finds a
    // file.
    if (!_oSaveData.ReadFromFile(iVersionFlag)) {
        AssignDefaultData();
        SaveData();
        return;
    }
    SanitizeLoadedData();
    // A file of this version keeps slots 0 to 9. The five members bound to slots 10 to 14 are set
    // to zero or empty, and the file is rewritten. Diamonds start from 0 here, not from
    // _DEFAULT_DIAMOND.
    if (iVersionFlag && _oSaveData._iVersion == OLD_FILE_VERSION) {
        _iDiamond = 0;
        _szCloudID[0] = '\0';
        _szFBID[0] = '\0';
        _uLastLoginGetTime = 0;
        _iFriendCount = 0;
        SaveData();
    }
}

// The slot number ties a member to its saved value, so changing a number or a member's size
// affects files already written. Slots 2 to 4 are not bound.
void MyPlayerDataMgr::BindSaveData() {
    _oSaveData.ResgisterSaveData(0, &_iCoin, sizeof(_iCoin));
    _oSaveData.ResgisterSaveData(1, &_iBestRecord, sizeof(_iBestRecord));
    _oSaveData.ResgisterSaveData(5, &_iLastSelRoleID, sizeof(_iLastSelRoleID));
    _oSaveData.ResgisterSaveData(6, _szName, sizeof(_szName));
    _oSaveData.ResgisterSaveData(7, _szChartsID, sizeof(_szChartsID));
    _oSaveData.ResgisterSaveData(8, &_cDestiny, sizeof(_cDestiny));
    _oSaveData.ResgisterSaveData(9, &_bNoAd, sizeof(_bNoAd));
    _oSaveData.ResgisterSaveData(10, &_iDiamond, sizeof(_iDiamond));
    _oSaveData.ResgisterSaveData(11, _szCloudID, sizeof(_szCloudID));
    _oSaveData.ResgisterSaveData(12, _szFBID, sizeof(_szFBID));
    _oSaveData.ResgisterSaveData(13, &_uLastLoginGetTime, sizeof(_uLastLoginGetTime));
    _oSaveData.ResgisterSaveData(14, &_iFriendCount, sizeof(_iFriendCount));
}

void MyPlayerDataMgr::SanitizeLoadedData() {
    // Text from the file may fill its whole buffer, so the last byte is forced to zero before
    // anything reads it as a string.
    _szName[sizeof(_szName) - 1] = '\0';
    _szChartsID[sizeof(_szChartsID) - 1] = '\0';
    _szCloudID[sizeof(_szCloudID) - 1] = '\0';
    _szFBID[sizeof(_szFBID) - 1] = '\0';
    _bNoAd = NormalisedBool(_bNoAd);
    // Negative balances are raised to 0, the same floor that ClampedSum keeps afterwards.
    if (_iCoin < 0)
        _iCoin = 0;
    if (_iDiamond < 0)
        _iDiamond = 0;
}

void MyPlayerDataMgr::AssignDefaultData() {
    _iCoin = 0;
    _iDiamond = _DEFAULT_DIAMOND;
    _iBestRecord = 0;
    _iLastSelRoleID = _DEFAULT_ROLE_ID;
    std::memset(_szName, 0, sizeof(_szName));
    std::memset(_szChartsID, 0, sizeof(_szChartsID));
    std::memset(_szCloudID, 0, sizeof(_szCloudID));
    std::memset(_szFBID, 0, sizeof(_szFBID));
    _cDestiny = static_cast<signed char>(lrand48() % 2);
    _bNoAd = false;
    _uLastLoginGetTime = 0;
    _iFriendCount = 0;
    // The flag stays set for the rest of this session, and ClearGameKeep uses it to rule out the
    // full-size scale.
    _bNewPlayer = true;
    _eThemeType = ThemeType_None;
}

void MyPlayerDataMgr::SaveData() {
    _oSaveData.WriteToFile();
}

void MyPlayerDataMgr::AddCoin(int iAmount) {
    _iCoin = ClampedSum(_iCoin, iAmount);
    SendCustomEvent(EVENT_COIN_UPDATE, &_iCoin);
}

void MyPlayerDataMgr::AddDiamond(int iAmount) {
    _iDiamond = ClampedSum(_iDiamond, iAmount);
    SendCustomEvent(EVENT_DIAMOND_UPDATE, &_iDiamond);
}

void MyPlayerDataMgr::SetThemeType(ThemeType eThemeType) {
    if (eThemeType == _eThemeType)
        return;
    _eThemeType = eThemeType;
    // MyAudioDataMgr and MyOriginDataMgr read this payload as a const int, so ThemeType has to
    // keep the size and layout of an int.
    SendCustomEvent(EVENT_THEME_CHANGE, &_eThemeType);
}

void MyPlayerDataMgr::SetLastSelRoleID(int iRoleID) {
    if (iRoleID == _iLastSelRoleID)
        return;
    _iLastSelRoleID = iRoleID;
    // Listeners receive the address of a local copy, which is gone once this method returns, so
    // they must not keep the pointer.
    int iSelected = iRoleID;
    SendCustomEvent(EVENT_ROLE_SELECT, &iSelected);
    // The theme follows from the role's table row, and its event goes out after the role event, if
    // the theme differs at all.
    SetThemeType(
        MyRoleDataMgr::GetInstance()->GetData(static_cast<unsigned short>(iRoleID))->eThemeType);
}

bool MyPlayerDataMgr::CheckAndSetBestRecord(int iFloor) {
    // Equalling the record does not count: with a best of 40, floor 40 returns false and 41
    // returns true. Saving is left to the caller.
    if (iFloor <= _iBestRecord)
        return false;
    _iBestRecord = iFloor;
    return true;
}

void MyPlayerDataMgr::SetNowLevel(int iFloor) {
    // Within a run the level can only rise; a repeated or lower floor changes nothing and sends no
    // event.
    if (iFloor <= _iNowLevel)
        return;
    _iNowLevel = iFloor;
    // Without this line IsRunDataIntact would report a mismatch after a normal level change.
    _uNowLevelCheck = EncodeCheck(static_cast<std::uint32_t>(iFloor));
    SendCustomEvent(EVENT_LEVEL_UPDATE, &_iNowLevel);
}

void MyPlayerDataMgr::SetEnergy(int iEnergy) {
    _iEnergy = iEnergy;
}

void MyPlayerDataMgr::AddEnergy(int iDelta) {
    // Unlike coins and diamonds, energy is neither held at 0 nor announced by an event.
    if (iDelta != 0)
        _iEnergy += iDelta;
}

void MyPlayerDataMgr::SetRoleNumber(unsigned char ucRoleNumber) {
    if (ucRoleNumber == _ucRoleNumber)
        return;
    _ucRoleNumber = ucRoleNumber;
    SendCustomEvent(EVENT_ROLE_NUM_UPDATE, &_ucRoleNumber);
}

void MyPlayerDataMgr::AddRescued() {
    ++_usRescued;
    _uRescuedCheck = EncodeCheck(_usRescued);
}

void MyPlayerDataMgr::ClearGameKeep() {
    // The level is written directly because SetNowLevel refuses to lower it. No events are sent
    // for the values reset here.
    _iNowLevel = 1;
    _uNowLevelCheck = EncodeCheck(1);
    _iEnergy = MySetUp::_ENERGY_INIT;
    _ucRoleNumber = 0;
    _usRescued = 0;
    _uRescuedCheck = EncodeCheck(0);
    _usKeys = 0;
    _usDeadCount = 0;
    _usGhostFireballKills = 0;
    _usDeviceKills = 0;
    _usThornMineKills = 0;
    // Full-size roles in about one run in a hundred, never in a player's first session.
    long lDraw = lrand48() % 100;
    _fRoleScale = (lDraw == 0 && !_bNewPlayer) ? 1.0f : 0.6f;
    _bTreasure = true;
}

std::uint32_t MyPlayerDataMgr::EncodeCheck(std::uint32_t uValue) const {
    // Multiplying by an odd factor modulo 2^32 is one-to-one, and so is the XOR, so two different
    // values can't share a code.
    return (uValue * CHECK_FACTOR) ^ _uCheckKey;
}

bool MyPlayerDataMgr::IsRunDataIntact() const {
    // This turns false when the level or rescued count was changed without its encoded twin.
    return _uNowLevelCheck == EncodeCheck(static_cast<std::uint32_t>(_iNowLevel)) &&
           _uRescuedCheck == EncodeCheck(_usRescued);
}

int MyPlayerDataMgr::GetCheckedNowLevel() const {
    // The inverse of CHECK_FACTOR modulo 2^32, by Newton's iteration.
    std::uint32_t uInverse = CHECK_FACTOR;
    // An odd number is its own inverse modulo 8, so the start value has 3 correct low bits. Each
    // round doubles them: 6, 12, 24, 48. That passes 32 after four rounds, and the fifth leaves
    // the result as it is.
    for (int i = 0; i < 5; ++i)
        uInverse *= 2u - CHECK_FACTOR * uInverse;
    // The steps of EncodeCheck are undone in reverse order, XOR first. The result is the level
    // last encoded, even if _iNowLevel now holds something else.
    return static_cast<int>((_uNowLevelCheck ^ _uCheckKey) * uInverse);
}

void MyPlayerDataMgr::OnEventGameStateChange(engine::EventCustom* poEvent) {
    if (MyGameStateMgr::GetEventGameState(poEvent) == GameState_Wait)
        ClearGameKeep();
}

void MyPlayerDataMgr::RetriveL2PParsePlayerData(ParsePlayerData* poData) {
    if (!poData)
        return;
    // Zeroing the whole struct first leaves no stale bytes in fields that are not filled below.
    std::memset(poData, 0, sizeof(*poData));
    CopyBoundedText(poData->OID, _szCloudID);
    CopyBoundedText(poData->PlayerName, _szName);
    poData->Coin = _iCoin;
    poData->Diamond = _iDiamond;
    poData->AdsOff = _bNoAd ? 1 : 0;
    poData->TreasureGroup = _cDestiny;
    poData->BestRecord = _iBestRecord;
    poData->FriendCount = _iFriendCount;
    CopyBoundedText(poData->ChartID, _szChartsID);
}

// _oCloudData must be filled before this call, since its contents replace the local values. The
// role is reset directly, without the role or theme events of SetLastSelRoleID.
void MyPlayerDataMgr::ActiveParseData() {
    _iLastSelRoleID = _DEFAULT_ROLE_ID;
    _bNewPlayer = false;
    CopyBoundedText(_szCloudID, _oCloudData.OID);
    CopyBoundedText(_szName, _oCloudData.PlayerName);
    _iCoin = _oCloudData.Coin < 0 ? 0 : _oCloudData.Coin;
    _iDiamond = _oCloudData.Diamond < 0 ? 0 : _oCloudData.Diamond;
    _cDestiny = static_cast<signed char>(_oCloudData.TreasureGroup);
    _bNoAd = _oCloudData.AdsOff != 0;
    _iBestRecord = _oCloudData.BestRecord;
    _iFriendCount = _oCloudData.FriendCount;
    // An empty ChartID keeps the local one. The name has to be copied before this point because
    // the charts manager is given the new _szName.
    if (_oCloudData.ChartID[0] != '\0') {
        CopyBoundedText(_szChartsID, _oCloudData.ChartID);
        MyChartsMgr::GetInstance()->InitData(_szChartsID, _szName);
    }
    CopyBoundedText(_szFBID, MyFBMgr::GetInstance()->_strUserID.c_str());
    // The file is written before the events go out, so listeners run with the new balances already
    // handed to the save.
    SaveData();
    SendCustomEvent(EVENT_COIN_UPDATE, &_iCoin);
    SendCustomEvent(EVENT_DIAMOND_UPDATE, &_iDiamond);
}

void MyPlayerDataMgr::ActiveLocalData() {
    // Just the identifier is taken over; local coins, records and name stay and are saved with it.
    CopyBoundedText(_szCloudID, _oCloudData.OID);
    SaveData();
}
