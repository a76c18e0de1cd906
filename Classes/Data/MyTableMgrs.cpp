/*
 * Creates and releases the eight table managers through their own singleton functions. The release
 * order is a list of its own and not the creation order reversed: the segment manager is created
 * fourth but released first, so a new manager needs a place in both lists.
 */
#include "Classes/Data/MyTableMgrs.h"

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyLevelDataMgr.h"
#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySegmentDataMgr.h"
#include "Classes/Data/MyTextDataMgr.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Data/MyTrapDataMgr.h"

void CreateTableMgrs() {
    MyOriginDataMgr::GetInstance();
    MyRoleDataMgr::GetInstance();
    MyTrapDataMgr::GetInstance();
    MySegmentDataMgr::GetInstance();
    MyThemeDataMgr::GetInstance();
    MyAudioDataMgr::GetInstance();
    MyLevelDataMgr::GetInstance();
    MyTextDataMgr::GetInstance();
}

void ReleaseTableMgrs() {
    MySegmentDataMgr::Release();
    MyRoleDataMgr::Release();
    MyAudioDataMgr::Release();
    MyOriginDataMgr::Release();
    MyTrapDataMgr::Release();
    MyLevelDataMgr::Release();
    MyThemeDataMgr::Release();
    MyTextDataMgr::Release();
}
