#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Node.h"

namespace engine {
class Timeline;
namespace ui {
class Text;
}
}  // namespace engine
struct RoleData;

// What the panels share: loading their layouts, finding their widgets, filling their texts and
// building role figures. Failures are logged with the panel's area (LogType_UI).
namespace UILayoutHelper {

// Loads a layout file, places it at the top-left corner of the visible area, adds it to poParent
// and returns the child of the layout named szRoot; null (logged) when the file or the root is
// missing.
engine::Node* LoadLayout(engine::Node* poParent, const char* szFile, const char* szRoot);
// The same for a layout whose top node is its root: the root is found by name among poParent's
// children.
engine::Node* LoadLayoutAsChild(engine::Node* poParent, const char* szFile, const char* szRoot);

// The descendant of poRoot named szName as a T; null (logged with szOwner) when there is none or
// it is of another kind.
template <typename T>
T* Find(engine::Node* poRoot, const char* szName, const char* szOwner);
void LogMissing(const char* szOwner, const char* szName);
// The same without a log line, for panels whose layouts are required to hold every widget.
template <typename T>
T* FindQuietly(engine::Node* poRoot, const char* szName);

// Shows or hides a node that may be missing.
void SetVisible(engine::Node* poNode, bool bVisible);

// The text with line breaks between words wherever a line would be wider than fWidth points in
// the text's font and size; words wider than a line keep a line of their own.
std::string WrapText(const engine::ui::Text* poText, const std::string& strText, float fWidth);
// Sets font, size and colour, then the text, wrapped to the text's fixed area when it has one.
void SetText(engine::ui::Text* poText, const std::string& strText, float fSize,
             const engine::Color4B& oColor);

// The role's figure from its studio file, or null (logged) for role 0, an unknown role or a
// figure file that does not load. Autoreleased.
engine::Node* CreateRoleFigure(const RoleData* poRole);
// The timeline of the role's figure, or null. Autoreleased.
engine::Timeline* CreateRoleTimeline(const RoleData* poRole);

}  // namespace UILayoutHelper

template <typename T>
T* UILayoutHelper::FindQuietly(engine::Node* poRoot, const char* szName) {
    return poRoot ? dynamic_cast<T*>(poRoot->findDescendantByName(szName)) : nullptr;
}

template <typename T>
T* UILayoutHelper::Find(engine::Node* poRoot, const char* szName, const char* szOwner) {
    T* poFound = FindQuietly<T>(poRoot, szName);
    if (!poFound)
        LogMissing(szOwner, szName);
    return poFound;
}
