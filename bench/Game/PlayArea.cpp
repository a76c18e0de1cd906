#include "bench/Game/PlayArea.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/MyTableMgrs.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySceneMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Frame/MyTimeMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Team/BodyMask.h"
#include "Classes/Team/MyContactMgr.h"
#include "Classes/Team/MyControlMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "Classes/World/SegmentControler.h"
#include "Classes/World/WalkArea.h"
#include "bench/Game/CallgrindCount.h"
#include "engine/app/View.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace {

const float WIDTH = 640.0f;
const float HEIGHT = 1136.0f;
// As the physics world turns degrees into radians.
const float RADIANS_PER_DEGREE = 3.14159265358979f / 180.0f;

// A role figure for every row the content does not have yet, so the benchmark runs on any
// checkout.
std::string WriteStandInFigures() {
    char szPattern[] = "/tmp/cryptrail-game-bench-XXXXXX";
    std::string szDir = mkdtemp(szPattern);
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    for (const auto& roEntry : MyRoleDataMgr::GetInstance()->GetDataMap()) {
        const std::string& szPath = roEntry.second->strPath;
        if (szPath.empty() || roFiles.isFileExist(szPath))
            continue;
        std::filesystem::path oFile = std::filesystem::path(szDir) / szPath;
        std::filesystem::create_directories(oFile.parent_path());
        std::ofstream(oFile) << R"({"root": {"name": "Role"}, "timeline": {"duration": 90,
            "animations": [{"name": "Stand", "start": 0, "end": 30},
                           {"name": "Run", "start": 30, "end": 60},
                           {"name": "Fly", "start": 60, "end": 90}]}})";
    }
    roFiles.addSearchPath(szDir);
    return szDir;
}

}  // namespace

PlayArea::PlayArea(int iTeamSize, long lSeed) {
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    roFiles.setResourceRoot(CRYPTRAIL_RESOURCE_DIR);
    roFiles.setSearchPaths(SEARCH_FOLDERS);
    char szPattern[] = "/tmp/cryptrail-game-data-XXXXXX";
    _szDataDir = mkdtemp(szPattern);
    roFiles.setWritablePath(_szDataDir);
    engine::Director& roDirector = engine::Director::getInstance();
    roDirector.setView(engine::View::create("bench", engine::Size(WIDTH, HEIGHT)));
    roDirector.getView()->setDesignResolutionSize(WIDTH, HEIGHT, engine::ResolutionPolicy::ShowAll);
    // As `--no-render` runs: no renderer, so no walk and no quads. GAME_BENCH_DRAW walks the
    // tree with a renderer that draws nothing, as earlier figures did.
    if (std::getenv("GAME_BENCH_DRAW"))
        _poRenderer = new engine::NullRenderer();
    roDirector.setRenderer(_poRenderer);
    engine::TextureCache::getInstance().setPixelsNeeded(_poRenderer != nullptr);
    srand48(lSeed);

    // The game's start-up order: listeners of equal priority run in registration order.
    MySetUp::GetInstance();
    CreateTableMgrs();
    MyPlayerDataMgr::GetInstance();
    MyRoleAchDataMgr::GetInstance();
    MyGameStateMgr::GetInstance();
    MyItemMgr::GetInstance();
    MyControlMgr::GetInstance();
    MyContactMgr::GetInstance();
    MySceneMgr::GetInstance();
    MyScreenMgr::GetInstance();
    MyTimeMgr::GetInstance();
    MySpeedMgr::GetInstance();
    _szFigureDir = WriteStandInFigures();

    _poScene = engine::Scene::createWithPhysics();
    _poWorld = _poScene->getPhysicsWorld();
    _poWorld->setAutoStep(false);
    _poWorld->setGravity(engine::Vec2(0.0f, -1960.0f));
    MainScene::AddBounds(_poScene, engine::Size(WIDTH, HEIGHT));
    engine::Node* poWorkFrame = engine::Node::create();
    _poScene->addChild(poWorkFrame);
    MySceneMgr::GetInstance()->ChangScene(SceneType_Main, poWorkFrame);
    MyScreenMgr::GetInstance()->InitCheck();
    MySpeedMgr::GetInstance()->InitCheck();
    _poLayer = MySpeedMgr::GetInstance()->_poScrollLayer;
    _poWorld->setFrameNode(_poLayer);
    _poLayer->addChild(SegmentControler::create());
    _poTeam = MyRoleControler::create();
    _poLayer->addChild(_poTeam);
    // Last of the scroll callbacks, so it sees the bodies just as the physics step will.
    MySpeedMgr::GetInstance()->AddPositionUpdateCallback([this](float) {
        if (_poTrace)
            RecordBeforeStep();
        if (_bCounted)
            CALLGRIND_TOGGLE_COLLECT;
        _oPhysicsStart = std::chrono::steady_clock::now();
        _bPhysicsTimed = true;
    });
    // Right after the time manager's update, which steps physics: before any timer moves on.
    roDirector.getScheduler().scheduleUpdate(this, 1, false, [this](float) {
        if (_bPhysicsTimed) {
            _dPhysicsSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - _oPhysicsStart)
                    .count();
            _bPhysicsTimed = false;
            if (_bCounted) {
                CALLGRIND_TOGGLE_COLLECT;
                CALLGRIND_DUMP_STATS_AT("game physics");
            }
        }
        if (_poTrace && _iTraceStep > 0)
            RecordAfterStep();
    });
    _poCounter = engine::EventListenerPhysicsContact::create();
    _poCounter->onContactBegin = [this](engine::PhysicsContact&) {
        ++_iContacts;
        return true;
    };
    _poCounter->onContactSeparate = [this](engine::PhysicsContact&) { ++_iContacts; };
    roDirector.getEventDispatcher().addEventListenerWithFixedPriority(_poCounter, 1000);
    roDirector.runWithScene(_poScene);
    roDirector.mainLoop(0.0f);

    MyPlayerDataMgr::GetInstance()->SetThemeType(ThemeType_1);
    MyOriginDataMgr::GetInstance()->InitRandomList(ThemeType_1, 0xFFFF);
    MyPlayerDataMgr::GetInstance()->_iLastSelRoleID = 1;
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_Wait);
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_Start);
    // The leader lands, then the others join one every other step, as rescued partners do.
    for (int i = 0; i < 45; ++i)
        Step();
    _iTeamSize = iTeamSize;
    for (int i = 0; static_cast<int>(TeamSize()) < iTeamSize && i < 20 * iTeamSize; ++i)
        Step();
}

PlayArea::~PlayArea() {
    for (int iId : _vecLive)
        _vecKnown[iId].poBody->release();
    engine::Director::getInstance().getScheduler().unscheduleAllForTarget(this);
    engine::Director::getInstance().getEventDispatcher().removeEventListener(_poCounter);
    engine::Director::destroyInstance();
    MyContactMgr::Release();
    MyControlMgr::Release();
    MyItemMgr::Release();
    MySpeedMgr::Release();
    MyTimeMgr::Release();
    MyScreenMgr::Release();
    MySceneMgr::Release();
    MyGameStateMgr::Release();
    MyRoleAchDataMgr::Release();
    MyPlayerDataMgr::Release();
    ReleaseTableMgrs();
    MySetUp::Release();
    engine::AutoreleasePool::getInstance().drain();
    delete _poRenderer;
    Role::POSITION_LEFT_BOUND = -1.0f;
    Role::POSITION_RIGHT_BOUND = -1.0f;
    std::error_code oError;
    std::filesystem::remove_all(_szFigureDir, oError);
    std::filesystem::remove_all(_szDataDir, oError);
}

void PlayArea::Step() {
    JoinPartners();
    ControlType eControl = Steer();
    MyControlMgr::GetInstance()->UpdateControl(eControl);
    engine::Director::getInstance().mainLoop(MySetUp::_TIME_SPEED);
}

double PlayArea::TimedStep() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point oStart = Clock::now();
    JoinPartners();
    Clock::time_point oLook = Clock::now();
    ControlType eControl = Steer();
    Clock::time_point oTouch = Clock::now();
    MyControlMgr::GetInstance()->UpdateControl(eControl);
    engine::Director::getInstance().mainLoop(MySetUp::_TIME_SPEED);
    Clock::time_point oEnd = Clock::now();
    return std::chrono::duration<double>((oLook - oStart) + (oEnd - oTouch)).count();
}

void PlayArea::JoinPartners() {
    ++_iFrame;
    // Roles of a long team trail the leader by their follow delay each, so the tail rides the
    // scroll into the top of the fence; rescued partners keep the team at its size, one every
    // other step, as the shaft's partners would.
    if (_iFrame % 2 == 0 && static_cast<int>(TeamSize()) < _iTeamSize && _poTeam->GetLeader())
        _poTeam->AddRole(static_cast<unsigned short>(1 + _iFrame / 2 % 40));
}

ControlType PlayArea::Steer() {
    ControlType eControl = ControlType_None;
    Role* poLeader = _poTeam->GetLeader();
    engine::PhysicsBody* poBody = poLeader ? poLeader->getPhysicsBody() : nullptr;
    if (poBody) {
        engine::Vec2 oAt = poBody->getPosition();
        bool bStanding = std::fabs(poBody->getVelocity().y) < 30.0f;
        if (!bStanding)
            _bWalking = false;  // on its way down: the next floor decides
        // Carried high by the scroll: walk off the nearer end of the platform it stands on.
        if (bStanding && !_bWalking && oAt.y > 500.0f) {
            _bWalking = true;
            _bRight = oAt.x < WIDTH / 2;
            float fBottom = oAt.y - poBody->getShape()->getSize().height / 2;
            // The platforms in play, as world rectangles: left, right, top.
            struct Span {
                float fLeft, fRight, fTop;
            };
            Span aSpans[96];
            int iSpans = 0;
            for (engine::PhysicsBody* poPlatform : _poWorld->getAllBodies()) {
                if (poPlatform->getCategoryBitmask() != PhysicsCategory_WalkArea || iSpans == 96)
                    continue;
                engine::Vec2 oPlace = poPlatform->getPosition();
                const engine::Size& roSize = poPlatform->getShape()->getSize();
                aSpans[iSpans++] = Span{oPlace.x - roSize.width / 2, oPlace.x + roSize.width / 2,
                                        oPlace.y + roSize.height / 2};
            }
            // A drop between the two lands on one platform not far below.
            auto fnLands = [&](float fFrom, float fTo) {
                for (int i = 0; i < iSpans; ++i) {
                    const Span& roSpan = aSpans[i];
                    if (std::min(fFrom, fTo) >= roSpan.fLeft &&
                        std::max(fFrom, fTo) <= roSpan.fRight && roSpan.fTop < fBottom - 20.0f &&
                        roSpan.fTop > 80.0f) {
                        return true;
                    }
                }
                return false;
            };
            bool bUnder = false;
            for (int i = 0; i < iSpans && !bUnder; ++i) {
                const Span& roSpan = aSpans[i];
                bUnder = std::fabs(roSpan.fTop - fBottom) < 8.0f && oAt.x >= roSpan.fLeft &&
                         oAt.x <= roSpan.fRight;
            }
            if (!bUnder && oAt.y < 880.0f)
                _bWalking = false;  // not on a platform it knows: stay
            for (int i = 0; i < iSpans && _bWalking; ++i) {
                const Span& roSpan = aSpans[i];
                if (std::fabs(roSpan.fTop - fBottom) < 8.0f && oAt.x >= roSpan.fLeft &&
                    oAt.x <= roSpan.fRight) {
                    bool bLeft = roSpan.fLeft > Role::POSITION_LEFT_BOUND &&
                                 fnLands(roSpan.fLeft - 5.0f, roSpan.fLeft - 60.0f);
                    bool bRight = roSpan.fRight < Role::POSITION_RIGHT_BOUND &&
                                  fnLands(roSpan.fRight + 5.0f, roSpan.fRight + 60.0f);
                    if (bLeft != bRight)
                        _bRight = bRight;
                    else
                        _bRight = roSpan.fRight - oAt.x < oAt.x - roSpan.fLeft;
                    // No floor to land on yet: wait for the scroll to bring one, unless the
                    // fence is close.
                    if (!bLeft && !bRight && oAt.y < 880.0f)
                        _bWalking = false;
                    break;
                }
            }
        }
        if (_bWalking) {
            float fX = poLeader->getPositionX();
            bool bAtBound = _bRight ? fX >= Role::POSITION_RIGHT_BOUND - 2.0f
                                    : fX <= Role::POSITION_LEFT_BOUND + 2.0f;
            _iAtBound = bAtBound ? _iAtBound + 1 : 0;
            if (_iAtBound == 8)
                _bRight = !_bRight;
            eControl = _bRight ? ControlType_Right : ControlType_Left;
        }
    }
    return eControl;
}

bool PlayArea::IsPlaying() const {
    return MyGameStateMgr::GetInstance()->GetGameState() == GameState_Play;
}

std::size_t PlayArea::TeamSize() const {
    return _poTeam->GetTeam().size();
}

int PlayArea::Level() const {
    return MyPlayerDataMgr::GetInstance()->_iNowLevel;
}

std::string PlayArea::Fingerprint() const {
    Role* poLeader = _poTeam->GetLeader();
    char szText[160];
    std::snprintf(szText, sizeof(szText), "scroll %.4f team %zu leader (%.4f, %.4f) level %d",
                  _poLayer->getPositionY(), TeamSize(), poLeader ? poLeader->getPositionX() : 0.0f,
                  poLeader ? poLeader->getPositionY() : 0.0f, Level());
    return szText;
}

// ---- recording ----

void PlayArea::StartRecording(StepTrace* poTrace, int iCheckedSteps) {
    _poTrace = poTrace;
    _iCheckedSteps = iCheckedSteps;
    _iTraceStep = 0;
    _iContactsBefore = _iContacts;
}

void PlayArea::FramePlace(engine::PhysicsBody* poBody, Known& roState, bool& bOutside) const {
    // The same arithmetic as the physics world's: the chain's transforms multiplied from the
    // top (the layer, or the root for what hangs beside it) down to the parent, in floats.
    engine::Node* poNode = poBody->getNode();
    engine::Node* aChain[16];
    int iCount = 0;
    bOutside = true;
    for (engine::Node* poAt = poNode->getParent(); poAt && iCount < 16; poAt = poAt->getParent()) {
        if (poAt == _poLayer) {
            bOutside = false;
            break;
        }
        aChain[iCount++] = poAt;
    }
    engine::AffineTransform oPlace;
    float fTurn = 0.0f;
    for (int i = iCount - 1; i >= 0; --i) {
        oPlace = oPlace.concat(aChain[i]->getNodeToParentTransform());
        fTurn += aChain[i]->getRotation();
    }
    engine::Vec2 oAt = oPlace.apply(poNode->getPosition());
    fTurn += poNode->getRotation();
    roState.dX = oAt.x;
    roState.dY = oAt.y;
    if (bOutside) {
        const engine::AffineTransform& roLayer = _poLayer->getNodeToWorldTransform();
        roState.dX -= static_cast<double>(roLayer.tx);
        roState.dY -= static_cast<double>(roLayer.ty);
    }
    roState.dAngle = -static_cast<double>(fTurn) * RADIANS_PER_DEGREE;
    engine::Vec2 oVelocity = poBody->getVelocity();
    roState.dVx = oVelocity.x;
    roState.dVy = oVelocity.y;
}

void PlayArea::RecordBeforeStep() {
    StepTrace& roTrace = *_poTrace;
    int iStep = ++_iTraceStep;
    roTrace.vecFirstOp.push_back(roTrace.vecOps.size());
    _vecNowLive.clear();
    auto fnOp = [&roTrace](TraceOp::Kind eKind, int iId, const Known& roState) {
        TraceOp oOp{};
        oOp.eKind = eKind;
        oOp.iId = iId;
        oOp.uCategory = roState.uCategory;
        oOp.uContact = roState.uContact;
        oOp.uCollision = roState.uCollision;
        oOp.dX = roState.dX;
        oOp.dY = roState.dY;
        oOp.dAngle = roState.dAngle;
        oOp.dVx = roState.dVx;
        oOp.dVy = roState.dVy;
        roTrace.vecOps.push_back(oOp);
        return &roTrace.vecOps.back();
    };
    for (engine::PhysicsBody* poBody : _poWorld->getAllBodies()) {
        if (!poBody->isEnabled() || !poBody->getNode())
            continue;
        Known oNow{};
        oNow.poBody = poBody;
        oNow.iSeen = iStep;
        oNow.uCategory = poBody->getCategoryBitmask();
        oNow.uContact = poBody->getContactTestBitmask();
        oNow.uCollision = poBody->getCollisionBitmask();
        oNow.bDynamic = poBody->isDynamic();
        oNow.bGravity = poBody->isGravityEnabled();
        bool bOutside = false;
        FramePlace(poBody, oNow, bOutside);

        auto it = _mapIds.find(poBody);
        if (it == _mapIds.end()) {
            int iId = static_cast<int>(_vecKnown.size());
            _mapIds[poBody] = iId;
            // Bodies are known by their addresses: kept alive while known, so that a body
            // joining where one that left was is not taken for it.
            poBody->retain();
            _vecKnown.push_back(oNow);
            _vecNowLive.push_back(iId);
            const engine::PhysicsShape* poShape = poBody->getShape();
            const engine::PhysicsMaterial& roMaterial = poBody->getMaterial();
            roTrace.vecBodies.push_back(
                TraceBody{poShape->getKind(), poShape->getSize(), poShape->getOffset(),
                          poShape->getThickness(), poShape->getPointA(), poShape->getPointB(),
                          roMaterial.restitution, roMaterial.friction, poBody->getMass(),
                          oNow.bDynamic, oNow.bGravity, poBody->isRotationEnabled(), bOutside});
            fnOp(TraceOp::Join, iId, oNow)->iBody = static_cast<int>(roTrace.vecBodies.size()) - 1;
            continue;
        }
        int iId = it->second;
        _vecNowLive.push_back(iId);
        Known& roKnown = _vecKnown[iId];
        if (oNow.uCategory != roKnown.uCategory || oNow.uContact != roKnown.uContact ||
            oNow.uCollision != roKnown.uCollision) {
            fnOp(TraceOp::Masks, iId, oNow);
        }
        if (oNow.bDynamic != roKnown.bDynamic)
            fnOp(TraceOp::Dynamic, iId, oNow)->bFlag = oNow.bDynamic;
        if (oNow.bGravity != roKnown.bGravity)
            fnOp(TraceOp::Gravity, iId, oNow)->bFlag = oNow.bGravity;
        bool bMoved = oNow.dX != roKnown.dX || oNow.dY != roKnown.dY ||
                      static_cast<float>(oNow.dAngle) != static_cast<float>(roKnown.dAngle);
        if (oNow.bDynamic) {
            // Every step: the game moves the roles itself, and a handler may change a velocity
            // inside a step (a dying role drifting off), which no later look can tell from the
            // solver's work. So each step of the plain world starts where the game's did.
            fnOp(TraceOp::Place, iId, oNow);
        } else if (bMoved) {
            fnOp(bOutside ? TraceOp::Carry : TraceOp::Move, iId, oNow);
        }
        roKnown = oNow;
    }
    for (int iId : _vecLive) {
        if (_vecKnown[iId].iSeen == iStep)
            continue;
        fnOp(TraceOp::Leave, iId, _vecKnown[iId]);
        _mapIds.erase(_vecKnown[iId].poBody);
        _vecKnown[iId].poBody->release();
    }
    _vecLive.swap(_vecNowLive);
    roTrace.vecBodyCount.push_back(static_cast<int>(_vecLive.size()));
}

void PlayArea::RecordAfterStep() {
    StepTrace& roTrace = *_poTrace;
    // Since the last step ended: bodies leaving between steps report their separations too,
    // which the plain world hears as the next step's leaving bodies.
    roTrace.vecContacts.push_back(_iContacts - _iContactsBefore);
    _iContactsBefore = _iContacts;
    bool bChecked = _iTraceStep <= _iCheckedSteps;
    if (bChecked)
        roTrace.vecFirstPlace.push_back(roTrace.vecPlaces.size());
    for (engine::PhysicsBody* poBody : _poWorld->getAllBodies()) {
        auto it = _mapIds.find(poBody);
        if (it == _mapIds.end() || !poBody->isDynamic() || !poBody->isEnabled())
            continue;
        if (!bChecked)
            continue;
        // Where the solver left it (its node may already hold a place the game gave it
        // inside the step, which the next step takes).
        engine::Vec2 oWorld = poBody->getPosition();
        const engine::AffineTransform& roLayer = _poLayer->getNodeToWorldTransform();
        roTrace.vecPlaces.push_back(TracePlace{it->second,
                                               static_cast<double>(oWorld.x) - roLayer.tx,
                                               static_cast<double>(oWorld.y) - roLayer.ty});
    }
}
