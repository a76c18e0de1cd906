/*
 * Carries calls from the game to static methods of one Java class, and that class's native
 * callbacks back to a C++ listener. Outgoing calls fetch the thread's JNIEnv, look the method up
 * by name and descriptor, build local Java strings or arrays, make the call and free those
 * references. Incoming natives copy their arguments into C++ values on the calling Java thread,
 * then post a closure to the main-thread queue. Binding and listener are looked up when that
 * closure runs. create comes first, as it finds the class and registers the natives; the other
 * operations rely on the global class reference it keeps.
 */
#include "platform/android/FacebookPluginBinding.h"

#include <cstdarg>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/android/JniItfBinding.h"

namespace {

// Runs `deliver` with the listener of the moment on the main thread, at the next frame.
template <typename Deliver>
void toListener(Deliver deliver) {
    // Binding and listener are read when the closure runs, not when it is posted. If either has
    // been taken away in between, the answer is dropped and no stale pointer is followed.
    engine::MainThreadQueue::getInstance().post([deliver = std::move(deliver)]() {
        FacebookPlugin* plugin = FacebookPlugin::GetBinding();
        if (FacebookListener* listener = plugin ? plugin->getListener() : nullptr)
            deliver(*listener);
    });
}

// A null array reads as an empty list. A null element becomes an empty string and keeps its index,
// which matters to callers that read the values in pairs.
std::vector<std::string> readStringArray(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> values;
    if (!array)
        return values;
    jsize count = env->GetArrayLength(array);
    for (jsize i = 0; i < count; ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        values.push_back(readJavaString(env, item));
        // Freed on each turn, so a long array does not fill the local reference table before the
        // native returns.
        env->DeleteLocalRef(item);
    }
    return values;
}

// Returns a local reference that the caller has to delete. An empty vector gives a Java array of
// length zero, not null.
jobjectArray newStringArray(JNIEnv* env, const std::vector<std::string>& values) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass)
        return nullptr;
    jobjectArray array =
        env->NewObjectArray(static_cast<jsize>(values.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    for (std::size_t i = 0; array && i < values.size(); ++i) {
        // The array holds its own reference once the element is set, so the local one can go at
        // once.
        jstring item = newJavaString(env, values[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), item);
        env->DeleteLocalRef(item);
    }
    return array;
}

// The jstring and the JNIEnv are valid only during this call and on this thread, so the text is
// copied before posting and the closure carries a std::string. Comparing with JNI_FALSE makes any
// nonzero jboolean count as true. The other natives with a flag or a text follow the same pattern.
void JNICALL onLogin(JNIEnv* env, jclass, jboolean ok, jstring message) {
    std::string text = readJavaString(env, message);
    toListener([ok, text](FacebookListener& l) { l.onLogin(ok != JNI_FALSE, text); });
}

void JNICALL onSharedSuccess(JNIEnv* env, jclass, jstring message) {
    std::string text = readJavaString(env, message);
    toListener([text](FacebookListener& l) { l.onSharedSuccess(text); });
}

void JNICALL onSharedFailed(JNIEnv* env, jclass, jstring message) {
    std::string text = readJavaString(env, message);
    toListener([text](FacebookListener& l) { l.onSharedFailed(text); });
}

void JNICALL onSharedCancel(JNIEnv*, jclass) {
    toListener([](FacebookListener& l) { l.onSharedCancel(); });
}

// Both parameters are Java strings, so the descriptor cannot catch a swap: tag has to stay first
// here and in the Java declaration.
void JNICALL onAPI(JNIEnv* env, jclass, jstring tag, jstring answer) {
    std::string tagText = readJavaString(env, tag);
    std::string answerText = readJavaString(env, answer);
    toListener([tagText, answerText](FacebookListener& l) { l.onAPI(tagText, answerText); });
}

void JNICALL onPermission(JNIEnv* env, jclass, jboolean ok, jstring message) {
    std::string text = readJavaString(env, message);
    toListener([ok, text](FacebookListener& l) { l.onPermission(ok != JNI_FALSE, text); });
}

void JNICALL onFetchFriends(JNIEnv* env, jclass, jboolean ok, jstring message) {
    std::string text = readJavaString(env, message);
    toListener([ok, text](FacebookListener& l) { l.onFetchFriends(ok != JNI_FALSE, text); });
}

// Java sends one flat array: id, name, id, name. Null entries have become empty strings by now, so
// the pairs stay aligned.
void JNICALL onRequestInvitableFriends(JNIEnv* env, jclass, jobjectArray idsAndNames) {
    std::vector<std::string> values = readStringArray(env, idsAndNames);
    std::vector<FacebookInvitableFriend> friends;
    // Testing i + 1 drops an odd value at the end: five values give friends from 0-1 and 2-3, and
    // at i = 4 the test 5 < 5 fails. It also handles an empty array, where size() - 1 would wrap
    // around.
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        friends.push_back(FacebookInvitableFriend{values[i], values[i + 1]});
    // An empty list is still delivered, so the listener hears that the request ended without
    // friends.
    toListener([friends](FacebookListener& l) { l.onRequestInvitableFriends(friends); });
}

void JNICALL onInviteFriendsWithInviteIdsResult(JNIEnv* env, jclass, jboolean ok, jstring message) {
    std::string text = readJavaString(env, message);
    toListener([ok, text](FacebookListener& l) {
        l.onInviteFriendsWithInviteIdsResult(ok != JNI_FALSE, text);
    });
}

void JNICALL onInviteFriendsResult(JNIEnv* env, jclass, jboolean ok, jstring message) {
    std::string text = readJavaString(env, message);
    toListener([ok, text](FacebookListener& l) { l.onInviteFriendsResult(ok != JNI_FALSE, text); });
}

// The five strings share one type, so only their order tells them apart, and lastName comes before
// firstName. A different order on the Java side would still register and would fill the wrong
// fields.
void JNICALL onGetUserInfo(JNIEnv* env, jclass, jstring id, jstring name, jstring lastName,
                           jstring firstName, jstring email, jboolean installed) {
    FacebookUserInfo user;
    user.id = readJavaString(env, id);
    user.name = readJavaString(env, name);
    user.lastName = readJavaString(env, lastName);
    user.firstName = readJavaString(env, firstName);
    user.email = readJavaString(env, email);
    user.installed = installed != JNI_FALSE;
    toListener([user](FacebookListener& l) { l.onGetUserInfo(user); });
}

// Each entry pairs a Java method name and descriptor with its C++ function. The casts remove
// compiler checking, so descriptor and parameter list must be changed together:
// "(ZLjava/lang/String;)V" stands for the jboolean and jstring that follow env and class. The
// const_casts suit a jni.h that declares these fields as plain char*.
const JNINativeMethod kNatives[] = {
    {const_cast<char*>("onLogin"), const_cast<char*>("(ZLjava/lang/String;)V"),
     reinterpret_cast<void*>(onLogin)},
    {const_cast<char*>("onSharedSuccess"), const_cast<char*>("(Ljava/lang/String;)V"),
     reinterpret_cast<void*>(onSharedSuccess)},
    {const_cast<char*>("onSharedFailed"), const_cast<char*>("(Ljava/lang/String;)V"),
     reinterpret_cast<void*>(onSharedFailed)},
    {const_cast<char*>("onSharedCancel"), const_cast<char*>("()V"),
     reinterpret_cast<void*>(onSharedCancel)},
    {const_cast<char*>("onAPI"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
     reinterpret_cast<void*>(onAPI)},
    {const_cast<char*>("onPermission"), const_cast<char*>("(ZLjava/lang/String;)V"),
     reinterpret_cast<void*>(onPermission)},
    {const_cast<char*>("onFetchFriends"), const_cast<char*>("(ZLjava/lang/String;)V"),
     reinterpret_cast<void*>(onFetchFriends)},
    {const_cast<char*>("onRequestInvitableFriends"), const_cast<char*>("([Ljava/lang/String;)V"),
     reinterpret_cast<void*>(onRequestInvitableFriends)},
    {const_cast<char*>("onInviteFriendsWithInviteIdsResult"),
     const_cast<char*>("(ZLjava/lang/String;)V"),
     reinterpret_cast<void*>(onInviteFriendsWithInviteIdsResult)},
    {const_cast<char*>("onInviteFriendsResult"), const_cast<char*>("(ZLjava/lang/String;)V"),
     reinterpret_cast<void*>(onInviteFriendsResult)},
    {const_cast<char*>("onGetUserInfo"),
     const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
                       "String;Ljava/lang/String;Z)V"),
     reinterpret_cast<void*>(onGetUserInfo)},
};

}  // namespace

// Unlike getEnv, this does not attach the thread: it needs one that already has a Java
// environment, such as the one running JNI_OnLoad. A thread attached from native code would look
// classes up through the system loader and miss the app's own.
std::unique_ptr<FacebookPluginBinding> FacebookPluginBinding::create(JavaVM* vm,
                                                                     const char* className) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) {
        engine::writeLog("facebook: no Java environment on this thread");
        return nullptr;
    }
    jclass found = env->FindClass(className);
    if (!found || clearJavaException(env, std::string("finding class ") + className)) {
        engine::logf("facebook: plug-in class %s not found", className);
        return nullptr;
    }
    // The local reference ends with the current native call. The global one holds on any thread
    // until the destructor deletes it.
    auto global = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    std::unique_ptr<FacebookPluginBinding> binding(new FacebookPluginBinding(vm, global));
    // Registered one by one, so a native that the Java class does not declare fails alone. With
    // one of the eleven missing, the other ten still work, the count is 10 and create still
    // returns a binding.
    for (const JNINativeMethod& native : kNatives) {
        if (env->RegisterNatives(global, &native, 1) == JNI_OK) {
            ++binding->registeredNatives_;
        } else {
            // A failed registration leaves an exception pending, which has to go before the next
            // RegisterNatives call.
            clearJavaException(env, std::string("registering native ") + native.name);
        }
    }
    return binding;
}

// Takes over globalClass, which must be a global reference because the destructor deletes it as
// one.
FacebookPluginBinding::FacebookPluginBinding(JavaVM* vm, jclass globalClass)
    : vm_(vm), class_(globalClass) {}

// The binding should be unset first, as JNI_OnUnload does, because queued deliveries reach the
// plug-in through GetBinding.
FacebookPluginBinding::~FacebookPluginBinding() {
    if (JNIEnv* env = getEnv())
        env->DeleteGlobalRef(class_);
}

// A JNIEnv belongs to one thread, so it is fetched for each call and not kept in a field. A thread
// the VM does not know yet is attached here; null means that this failed as well.
JNIEnv* FacebookPluginBinding::getEnv() const {
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        return env;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
    return env;
}

// Looked up anew on each call, nothing is cached. Null tells the caller to skip the operation, so
// a Java class lacking one method loses that operation only.
jmethodID FacebookPluginBinding::method(JNIEnv* env, const char* name,
                                        const char* signature) const {
    jmethodID id = env->GetStaticMethodID(class_, name, signature);
    if (!id || clearJavaException(env, std::string("facebook method ") + name + signature)) {
        engine::logf("facebook: plug-in method %s %s missing, skipped", name, signature);
        return nullptr;
    }
    return id;
}

// The arguments after signature must match it in number, order and type, because nothing checks
// them: an 'I' needs a jint, an 'L' or '[' type an object reference. The caller is not told
// whether the call took place and still has to free what it passed.
void FacebookPluginBinding::callVoid(const char* name, const char* signature, ...) const {
    JNIEnv* env = getEnv();
    if (!env)
        return;
    jmethodID id = method(env, name, signature);
    if (!id)
        return;
    va_list arguments;
    va_start(arguments, signature);
    // Variable arguments cannot be passed on as "...", hence the V form of the call, which takes a
    // va_list.
    env->CallStaticVoidMethodV(class_, id, arguments);
    va_end(arguments);
    clearJavaException(env, std::string("facebook call ") + name);
}

void FacebookPluginBinding::init() {
    callVoid("init", "()V");
}

// False also covers a missing environment, a missing method and a Java exception, so it does not
// prove that the user is logged out.
bool FacebookPluginBinding::isLoggedIn() const {
    JNIEnv* env = getEnv();
    jmethodID id = env ? method(env, "isLoggedIn", "()Z") : nullptr;
    if (!id)
        return false;
    jboolean result = env->CallStaticBooleanMethod(class_, id);
    // Checked before the result is used, as the return value of a call that threw has no meaning.
    if (clearJavaException(env, "facebook call isLoggedIn"))
        return false;
    return result != JNI_FALSE;
}

void FacebookPluginBinding::login() {
    callVoid("login", "()V");
}

// Empty when Java returns null, when the method is missing and when it throws; the caller cannot
// tell these apart.
std::string FacebookPluginBinding::getUserID() const {
    JNIEnv* env = getEnv();
    jmethodID id = env ? method(env, "getUserID", "()Ljava/lang/String;") : nullptr;
    if (!id)
        return std::string();
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(class_, id));
    if (clearJavaException(env, "facebook call getUserID"))
        return std::string();
    std::string value = readJavaString(env, text);
    // On a thread attached from native code no return to Java frees local references, so they are
    // deleted by hand here and in the methods below.
    env->DeleteLocalRef(text);
    return value;
}

// An empty list can mean no permissions, a null array or a failed call.
std::vector<std::string> FacebookPluginBinding::getPermissionList() const {
    JNIEnv* env = getEnv();
    jmethodID id = env ? method(env, "getPermissionList", "()[Ljava/lang/String;") : nullptr;
    if (!id)
        return {};
    auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(class_, id));
    if (clearJavaException(env, "facebook call getPermissionList"))
        return {};
    std::vector<std::string> values = readStringArray(env, array);
    env->DeleteLocalRef(array);
    return values;
}

void FacebookPluginBinding::requestReadPermissions(const std::vector<std::string>& permissions) {
    JNIEnv* env = getEnv();
    if (!env)
        return;
    jobjectArray array = newStringArray(env, permissions);
    // callVoid may give up early, for example on a missing method, but it returns normally, so the
    // array is still freed below.
    callVoid("requestReadPermissions", "([Ljava/lang/String;)V", array);
    env->DeleteLocalRef(array);
}

// Same path and descriptor as requestReadPermissions; only the Java method name differs.
void FacebookPluginBinding::requestPublishPermissions(const std::vector<std::string>& permissions) {
    JNIEnv* env = getEnv();
    if (!env)
        return;
    jobjectArray array = newStringArray(env, permissions);
    callVoid("requestPublishPermissions", "([Ljava/lang/String;)V", array);
    env->DeleteLocalRef(array);
}

// Inside this body the parameter named method hides the member function method(), which is reached
// through callVoid instead.
void FacebookPluginBinding::api(const std::string& path, const std::string& method,
                                const std::map<std::string, std::string>& params,
                                const std::string& tag) {
    JNIEnv* env = getEnv();
    if (!env)
        return;
    // The map is flattened for Java in key order: {"fields": "id", "limit": "5"} becomes "fields",
    // "id", "limit", "5". The length is therefore even, and an empty map gives an array of length
    // zero.
    std::vector<std::string> keysAndValues;
    for (const auto& entry : params) {
        keysAndValues.push_back(entry.first);
        keysAndValues.push_back(entry.second);
    }
    jstring pathText = newJavaString(env, path);
    jstring methodText = newJavaString(env, method);
    jobjectArray paramArray = newStringArray(env, keysAndValues);
    jstring tagText = newJavaString(env, tag);
    callVoid("api", "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;Ljava/lang/String;)V",
             pathText, methodText, paramArray, tagText);
    env->DeleteLocalRef(pathText);
    env->DeleteLocalRef(methodText);
    env->DeleteLocalRef(paramArray);
    env->DeleteLocalRef(tagText);
}

void FacebookPluginBinding::share(const FacebookShareInfo& info) {
    JNIEnv* env = getEnv();
    if (!env)
        return;
    jstring link = newJavaString(env, info.link);
    jstring title = newJavaString(env, info.title);
    jstring text = newJavaString(env, info.text);
    jstring image = newJavaString(env, info.image);
    // The descriptor lists the type first and then link, title, text and image. The cast matters
    // because variable arguments carry no type and 'I' is read as a jint; the number itself is
    // what the Java side has to understand.
    callVoid("share",
             "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             static_cast<jint>(info.type), link, title, text, image);
    for (jstring made : {link, title, text, image})
        env->DeleteLocalRef(made);
}

void FacebookPluginBinding::inviteFriendsWithDialog(const std::string& appLinkUrl,
                                                    const std::string& previewImageUrl) {
    JNIEnv* env = getEnv();
    if (!env)
        return;
    jstring link = newJavaString(env, appLinkUrl);
    jstring image = newJavaString(env, previewImageUrl);
    callVoid("inviteFriendsWithDialog", "(Ljava/lang/String;Ljava/lang/String;)V", link, image);
    env->DeleteLocalRef(link);
    env->DeleteLocalRef(image);
}

// An empty id list still reaches Java, as an array of length zero.
void FacebookPluginBinding::inviteFriendsWithInviteIds(const std::vector<std::string>& inviteIds,
                                                       const std::string& title,
                                                       const std::string& text) {
    JNIEnv* env = getEnv();
    if (!env)
        return;
    jobjectArray ids = newStringArray(env, inviteIds);
    jstring titleText = newJavaString(env, title);
    jstring bodyText = newJavaString(env, text);
    callVoid("inviteFriendsWithInviteIds",
             "([Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", ids, titleText,
             bodyText);
    env->DeleteLocalRef(ids);
    env->DeleteLocalRef(titleText);
    env->DeleteLocalRef(bodyText);
}
