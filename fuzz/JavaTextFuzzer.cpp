// The native answers of the Java side on any texts and numbers: each answer is posted and
// handled at the next frame. Every text it leaves in a fixed field of the player data ends
// inside its field, and a text that came as whole UTF-8 (as the binding's converter always
// hands it over) is still whole UTF-8 there: no cut splits a character.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Platform/JniItfNatives.h"
#include "Classes/Platform/MyFBMgr.h"
#include "engine/core/MainThreadQueue.h"
#include "fuzz/FuzzEnvironment.h"

namespace {

// Reads the input as fields split by NUL bytes; numbers are read from a field's first bytes.
class Fields {
  public:
    Fields(const std::uint8_t* pucData, std::size_t uSize) {
        std::string strField;
        for (std::size_t i = 0; i < uSize; ++i) {
            if (pucData[i] == 0) {
                _vecFields.push_back(strField);
                strField.clear();
            } else {
                strField.push_back(static_cast<char>(pucData[i]));
            }
        }
        _vecFields.push_back(strField);
    }
    const std::string& Text() { return _vecFields[_uNext++ % _vecFields.size()]; }
    int Number() {
        const std::string& rstrField = Text();
        std::uint32_t uValue = 0;
        std::memcpy(&uValue, rstrField.data(), rstrField.size() < 4 ? rstrField.size() : 4);
        return static_cast<int>(uValue);
    }

  private:
    std::vector<std::string> _vecFields;
    std::size_t _uNext = 0;
};

bool IsWholeUtf8(const char* szText, std::size_t uLength) {
    for (std::size_t i = 0; i < uLength;) {
        unsigned char ucLead = static_cast<unsigned char>(szText[i]);
        std::size_t uBytes = ucLead < 0x80         ? 1
                             : (ucLead >> 5) == 6  ? 2
                             : (ucLead >> 4) == 14 ? 3
                             : (ucLead >> 3) == 30 ? 4
                                                   : 0;
        if (uBytes == 0 || i + uBytes > uLength)
            return false;
        for (std::size_t k = 1; k < uBytes; ++k) {
            if ((static_cast<unsigned char>(szText[i + k]) >> 6) != 2)
                return false;
        }
        i += uBytes;
    }
    return true;
}

// The field is terminated inside itself and, when every text of the input was whole UTF-8, it
// is whole UTF-8 too.
bool IsSoundField(const char* szField, std::size_t uField, bool bWholeInput) {
    std::size_t uLength = strnlen(szField, uField);
    if (uLength == uField)
        return false;
    return !bWholeInput || IsWholeUtf8(szField, uLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uSize) {
    fuzz::SetUpEnvironment();
    Fields oFields(pucData, uSize);
    const bool bWholeInput = IsWholeUtf8(reinterpret_cast<const char*>(pucData), uSize);
    std::string strChart = oFields.Text();
    std::string strName = oFields.Text();
    JniItfNatives::J2CGetData(strChart.c_str(), strName.c_str());
    JniItfNatives::J2CGetRank(oFields.Number(), oFields.Number(), oFields.Text().c_str(),
                              oFields.Number(), oFields.Number());
    JniItfNatives::J2CGetList(oFields.Number(), oFields.Number(), oFields.Text().c_str(),
                              oFields.Number(), oFields.Number());
    JniItfNatives::J2CGetListFinish(oFields.Number());
    CloudRecordValues oRecord;
    oRecord.strOID = oFields.Text();
    oRecord.strPlayerName = oFields.Text();
    oRecord.iCoin = oFields.Number();
    oRecord.iDiamond = oFields.Number();
    oRecord.bAdsOff = oFields.Number() & 1;
    oRecord.iTreasureGroup = oFields.Number();
    oRecord.iBestRecord = oFields.Number();
    oRecord.iFriendCount = oFields.Number();
    oRecord.strChartID = oFields.Text();
    for (int& riWord : oRecord.aiRoleAch)
        riWord = oFields.Number();
    JniItfNatives::J2CFBLinkResponse(oRecord);
    std::string strFriend = oFields.Text();
    std::string strFriendName = oFields.Text();
    JniItfNatives::J2CGetFriendDataResponse(strFriend.c_str(), strFriendName.c_str(),
                                            oFields.Number());
    JniItfNatives::J2CGetFriendDataFinishResponse();
    engine::MainThreadQueue::getInstance().drain();

    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    fuzz::Check(IsSoundField(poPlayer->_szName, sizeof(poPlayer->_szName), bWholeInput),
                "the player's name ends inside its field, cut on a whole character");
    fuzz::Check(IsSoundField(poPlayer->_szChartsID, sizeof(poPlayer->_szChartsID), bWholeInput),
                "the chart id ends inside its field, cut on a whole character");
    fuzz::Check(IsSoundField(poPlayer->_szCloudID, sizeof(poPlayer->_szCloudID), bWholeInput),
                "the cloud id ends inside its field, cut on a whole character");
    fuzz::Check(poPlayer->_iCoin >= 0 && poPlayer->_iDiamond >= 0,
                "coins and diamonds from the cloud are never negative");
    MyFBMgr::Release();
    fuzz::EndInput();
    return 0;
}
