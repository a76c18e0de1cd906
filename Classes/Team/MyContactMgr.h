#pragma once

namespace engine {
class EventCustom;
class EventListenerCustom;
class EventListenerPhysicsContact;
class Node;
class PhysicsBody;
class PhysicsContact;
}  // namespace engine
class Role;
class Surprise;
class WalkArea;

// Receives every contact the physics world reports, works out which body is the role and what
// the other body is (by category, BodyMask.h), and calls the matching handler. Contacts are
// heard from the set-up of a run (state wait) until its end.
class MyContactMgr {
  public:
    static MyContactMgr* GetInstance();
    static void Release();

    // True when the two bodies may push each other in this contact.
    bool OnContactBegin(engine::PhysicsContact& roContact);
    void OnContactSeperate(engine::PhysicsContact& roContact);

    // Each handler does nothing (false) when a pointer it needs is null.
    bool OnHitWalkArea(WalkArea* poWalkArea, Role* poRole);
    void OnLeaveWalkArea(WalkArea* poWalkArea, Role* poRole);
    void OnHitDeadLine(Role* poRole);
    void OnHitLeaver(Role* poLeader, Role* poOther);
    void OnHitSurprise(Surprise* poSurprise, Role* poRole);
    void OnHitSurprise(Surprise* poSurprise, Role* poRole, engine::PhysicsBody* poBody);

    void RegistEventGameStateChange();
    void UnregistEventGameStateChange();
    // Adds or removes the physics contact listener; adding twice does nothing.
    void RegistEventPhysicsContact();
    void UnregistEventPhysicsContact();
    void OnEventGameStateChange(engine::EventCustom* poEvent);
    bool IsListeningContacts() const { return _poContactListener != nullptr; }

  private:
    MyContactMgr();
    ~MyContactMgr();
    // poRoleNode's body has a role category; dispatches by the other body's category.
    bool DispatchRoleContact(engine::PhysicsBody* poRoleBody, engine::PhysicsBody* poOtherBody,
                             engine::PhysicsBody* poBodyA, engine::PhysicsBody* poBodyB);

    engine::EventListenerCustom* _poStateListener = nullptr;
    engine::EventListenerPhysicsContact* _poContactListener = nullptr;
    static MyContactMgr* _poInstance;
};
