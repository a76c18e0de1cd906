/*
 * Shared helpers for panels that load layouts, fill texts and create role figures. Loading places
 * the layout at the top left of the screen and hands back a named root, while failures are logged
 * and reported as null. SetText styles a text first and then, if it has a fixed area, breaks the
 * string by measuring it in that style.
 */
#include "Classes/UI/UILayoutHelper.h"

#include "Classes/Data/RoleData.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/text/TextRasterizer.h"
#include "engine/ui/Text.h"

namespace {

// Loads and places the layout; the root is looked for in the layout or among poParent's children.
engine::Node* LoadInto(engine::Node* poParent, const char* szFile, const char* szRoot,
                       bool bRootInLayout) {
    engine::Node* poLayout = engine::LayoutReader::createNode(szFile);
    if (!poLayout) {
        MyDebug::Log(LogType_UI, "[Error] %s can't be loaded", szFile);
        return nullptr;
    }
    poLayout->setPosition(MyScreenMgr::GetInstance()->_oTopLeft);
    poParent->addChild(poLayout);
    // The layout is added to poParent before this lookup, because with bRootInLayout false the
    // search goes through poParent's children. If the root is not found, the layout still stays
    // attached.
    engine::Node* poRoot = (bRootInLayout ? poLayout : poParent)->getChildByName(szRoot);
    if (!poRoot)
        MyDebug::Log(LogType_UI, "[Error] %s has no root %s", szFile, szRoot);
    return poRoot;
}

}  // namespace

engine::Node* UILayoutHelper::LoadLayout(engine::Node* poParent, const char* szFile,
                                         const char* szRoot) {
    return LoadInto(poParent, szFile, szRoot, true);
}

engine::Node* UILayoutHelper::LoadLayoutAsChild(engine::Node* poParent, const char* szFile,
                                                const char* szRoot) {
    return LoadInto(poParent, szFile, szRoot, false);
}

void UILayoutHelper::LogMissing(const char* szOwner, const char* szName) {
    MyDebug::Log(LogType_UI, "[Error] %s can't find the widget %s", szOwner, szName);
}

void UILayoutHelper::SetVisible(engine::Node* poNode, bool bVisible) {
    if (poNode)
        poNode->setVisible(bVisible);
}

std::string UILayoutHelper::WrapText(const engine::ui::Text* poText, const std::string& strText,
                                     float fWidth) {
    const engine::TextStyle& roStyle = poText->getStyle();
    std::string strResult;
    std::string strLine;
    std::size_t uStart = 0;
    // The <= gives an empty text one pass and lets a trailing space or newline be followed by an
    // empty last word. The loop ends because uStart becomes size + 1 after the last word.
    while (uStart <= strText.size()) {
        std::size_t uEnd = strText.find_first_of(" \n", uStart);
        if (uEnd == std::string::npos)
            uEnd = strText.size();
        std::string strWord = strText.substr(uStart, uEnd - uStart);
        std::string strTry = strLine.empty() ? strWord : strLine + " " + strWord;
        // Breaks before the word that no longer fits: if "aa bb" fits and "aa bb cc" does not, the
        // result is "aa bb\ncc". A single word wider than fWidth is not split and stands alone on
        // its line.
        if (!strLine.empty() && engine::TextRasterizer::measure(roStyle, strTry).width > fWidth) {
            strResult += strLine + "\n";
            strLine = strWord;
        } else {
            strLine = strTry;
        }
        // A newline in the text is kept as a forced break, and measuring starts afresh after it.
        if (uEnd < strText.size() && strText[uEnd] == '\n') {
            strResult += strLine + "\n";
            strLine.clear();
        }
        uStart = uEnd + 1;
    }
    return strResult + strLine;
}

void UILayoutHelper::SetText(engine::ui::Text* poText, const std::string& strText, float fSize,
                             const engine::Color4B& oColor) {
    if (!poText)
        return;
    poText->setFontName("DFFN_Y8.TTC");
    poText->setFontSize(fSize);
    poText->setTextColor(oColor);
    // Font and size must be set before this point, since WrapText measures with the style the text
    // has now.
    if (poText->hasFixedArea())
        poText->setString(WrapText(poText, strText, poText->getContentSize().width));
    else
        poText->setString(strText);
}

engine::Node* UILayoutHelper::CreateRoleFigure(const RoleData* poRole) {
    // An id of 0 or an empty path counts as no role. The figure is returned without being added to
    // a parent here.
    if (!poRole || poRole->usID == 0 || poRole->strPath.empty()) {
        MyDebug::Log(LogType_UI, "[Error] no figure for role %d", poRole ? poRole->usID : 0);
        return nullptr;
    }
    engine::Node* poFigure = engine::LayoutReader::createNode(poRole->strPath);
    if (!poFigure)
        MyDebug::Log(LogType_UI, "[Error] no figure for role %d: %s", poRole->usID,
                     poRole->strPath.c_str());
    return poFigure;
}

engine::Timeline* UILayoutHelper::CreateRoleTimeline(const RoleData* poRole) {
    // Uses the same conditions as CreateRoleFigure but logs nothing, so callers must handle null
    // themselves.
    if (!poRole || poRole->usID == 0 || poRole->strPath.empty())
        return nullptr;
    return engine::LayoutReader::createTimeline(poRole->strPath);
}
