/*
 * Calls static Java methods whose JNI signature is given at run time, with arguments and answer
 * held in JavaValue. CallStaticMethod parses the signature and checks the arguments before it
 * touches Java, then opens a local reference frame, looks the method up, converts the arguments,
 * calls and reads the answer. create must come first, since it finds the class, keeps it as a
 * global reference and registers the natives. The string and exception helpers also serve the
 * Facebook binding and the native methods.
 */
#include "platform/android/JniItfBinding.h"

#include <utility>

#include "engine/core/Log.h"
#include "platform/android/JniItfNativeMethods.h"
#include "platform/android/Utf16.h"

namespace {

// One parameter or result type of a JNI signature that the bridge carries.
enum class Kind { Void, Int, Bool, String, Unsupported };

// Reads one type at signature[pos], advancing pos.
Kind readKind(const std::string& signature, std::size_t& pos) {
    if (pos >= signature.size())
        return Kind::Unsupported;
    char code = signature[pos++];
    switch (code) {
        case 'V':
            return Kind::Void;
        case 'I':
            return Kind::Int;
        case 'Z':
            return Kind::Bool;
        // An object type runs up to its ';'. In "Ljava/lang/String;I" pos is 1 after the 'L', the
        // ';' is found at 17, the name is the 16 characters between, and pos moves to 18, on the
        // 'I'.
        case 'L': {
            std::size_t end = signature.find(';', pos);
            if (end == std::string::npos)
                return Kind::Unsupported;
            std::string name = signature.substr(pos, end - pos);
            pos = end + 1;
            return name == "java/lang/String" ? Kind::String : Kind::Unsupported;
        }
        // Arrays, long, float, double and the remaining codes end here, which makes parseSignature
        // reject the whole signature.
        default:
            return Kind::Unsupported;
    }
}

// Splits "(IZLjava/lang/String;)V" into parameter kinds and the result kind; false when the
// signature is malformed or uses a type the bridge does not carry.
bool parseSignature(const std::string& signature, std::vector<Kind>& params, Kind& result) {
    if (signature.empty() || signature[0] != '(')
        return false;
    std::size_t pos = 1;
    while (pos < signature.size() && signature[pos] != ')') {
        Kind kind = readKind(signature, pos);
        if (kind == Kind::Unsupported || kind == Kind::Void)
            return false;
        params.push_back(kind);
    }
    // The text ended before a ')' was found.
    if (pos >= signature.size())
        return false;
    ++pos;
    result = readKind(signature, pos);
    // Anything after the result type is refused: "()VI" leaves pos at 3 of 4.
    return result != Kind::Unsupported && pos == signature.size();
}

// Types must match exactly; an Int value is not accepted for a 'Z' parameter, nor a Bool for an
// 'I'.
bool argumentFits(Kind kind, const JavaValue& value) {
    switch (kind) {
        case Kind::Int:
            return value.eType == JavaValue::Type_Int;
        case Kind::Bool:
            return value.eType == JavaValue::Type_Bool;
        case Kind::String:
            return value.eType == JavaValue::Type_String;
        default:
            return false;
    }
}

// Keeps the local references of one call and frees them however the call ends.
class LocalFrame {
  public:
    // PushLocalFrame gives 0 on success. On failure an exception is pending, so the user has to
    // check isPushed() before going on.
    LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
        pushed_ = env_->PushLocalFrame(capacity) == 0;
    }
    ~LocalFrame() {
        // Popping without a successful push would end a frame that belongs to someone else. The
        // null argument means that no reference outlives the frame.
        if (pushed_)
            env_->PopLocalFrame(nullptr);
    }
    bool isPushed() const { return pushed_; }

  private:
    JNIEnv* env_;
    bool pushed_;
};

}  // namespace

bool clearJavaException(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck())
        return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before the exception is described, because JNI allows hardly any calls, and no
    // method calls, while one is pending. The thrown object stays reachable through the local
    // reference.
    env->ExceptionClear();
    std::string description = "unknown exception";
    if (thrown) {
        jclass throwableClass = env->FindClass("java/lang/Throwable");
        jmethodID toString =
            throwableClass ? env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;")
                           : nullptr;
        if (toString) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString() can throw too; the description then stays "unknown exception".
            if (!env->ExceptionCheck())
                description = readJavaString(env, text);
            if (text)
                env->DeleteLocalRef(text);
        }
        // Describing must never leave an exception of its own behind.
        if (env->ExceptionCheck())
            env->ExceptionClear();
        if (throwableClass)
            env->DeleteLocalRef(throwableClass);
        env->DeleteLocalRef(thrown);
    }
    engine::logf("jni: %s: %s (cleared)", what.c_str(), description.c_str());
    return true;
}

// Goes through UTF-16 because JNI's own UTF functions use modified UTF-8, which writes a character
// beyond U+FFFF as six bytes instead of four. The length counts UTF-16 units, so such a character
// counts as 2.
std::string readJavaString(JNIEnv* env, jstring text) {
    if (!text)
        return std::string();
    jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) {
        clearJavaException(env, "reading a string");
        return std::string();
    }
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar holds one UTF-16 unit");
    std::string out =
        Utf16ToUtf8(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length));
    // The units belong to the VM and must be given back; out already holds its own bytes.
    env->ReleaseStringChars(text, units);
    return out;
}

// NewString takes an explicit length, so no terminator is needed and empty text gives an empty
// Java string. The result is a local reference, freed by the caller or by an enclosing LocalFrame.
jstring newJavaString(JNIEnv* env, const std::string& text) {
    std::u16string units = Utf8ToUtf16(text);
    jstring made = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                  static_cast<jsize>(units.size()));
    if (!made)
        clearJavaException(env, "making a string");
    return made;
}

std::unique_ptr<JniItfBinding> JniItfBinding::create(JavaVM* vm, const char* className) {
    if (!vm || !className || !*className) {
        engine::writeLog("jni: no Java VM or no JniItf class name; the Java side is off");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            engine::writeLog("jni: cannot attach this thread to the Java VM");
            return nullptr;
        }
    }
    jclass local = env->FindClass(className);
    if (!local) {
        clearJavaException(env, std::string("finding class ") + className);
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) {
        clearJavaException(env, "keeping the JniItf class");
        return nullptr;
    }
    // From here the binding owns the global reference. Natives that fail to register lower the
    // count but do not make create fail.
    std::unique_ptr<JniItfBinding> binding(new JniItfBinding(vm, global, className));
    binding->registeredNatives_ = registerJniItfNatives(env, global);
    return binding;
}

JniItfBinding::JniItfBinding(JavaVM* vm, jclass globalClass, std::string className)
    : vm_(vm), class_(globalClass), className_(std::move(className)) {}

JniItfBinding::~JniItfBinding() {
    JNIEnv* env = getEnv();
    if (!env)
        return;
    // Answers arriving after the game let go of the binding must not reach it.
    env->UnregisterNatives(class_);
    clearJavaException(env, "unregistering the natives of " + className_);
    // Deleted last, as unregistering still needs the class.
    env->DeleteGlobalRef(class_);
}

JNIEnv* JniItfBinding::getEnv() {
    JNIEnv* env = nullptr;
    jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // Only a detached thread is attached. Another error, such as an unsupported JNI version, gives
    // null.
    if (state == JNI_EDETACHED &&
        vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        return nullptr;
    }
    return state == JNI_OK || state == JNI_EDETACHED ? env : nullptr;
}

// True means the Java method was invoked, even if it threw; false means nothing was invoked and
// *poResult is untouched. szName and szSignature must not be null, as both are turned into
// std::string.
bool JniItfBinding::CallStaticMethod(const char* szName, const char* szSignature,
                                     const std::vector<JavaValue>& vecArgs, JavaValue* poResult) {
    const std::string what = className_ + "." + szName + " " + szSignature;
    std::vector<Kind> params;
    Kind result = Kind::Void;
    if (!parseSignature(szSignature, params, result)) {
        engine::logf("jni: %s: a signature the bridge cannot carry", what.c_str());
        return false;
    }
    // The call below reads as many values as the signature lists, so a shorter vector would be
    // read past its end.
    if (params.size() != vecArgs.size()) {
        engine::logf("jni: %s: %zu arguments given", what.c_str(), vecArgs.size());
        return false;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (!argumentFits(params[i], vecArgs[i])) {
            engine::logf("jni: %s: argument %zu does not match", what.c_str(), i + 1);
            return false;
        }
    }
    JNIEnv* env = getEnv();
    if (!env) {
        engine::logf("jni: %s: this thread has no Java environment", what.c_str());
        return false;
    }
    // Anything left pending by earlier Java work would make every JNI call below undefined.
    clearJavaException(env, "before " + what);
    // Holds a reference for each string argument plus a few more, such as a string answer; three
    // arguments ask for room for 7. Every return below frees them through the destructor.
    LocalFrame frame(env, static_cast<jint>(vecArgs.size() + 4));
    if (!frame.isPushed()) {
        clearJavaException(env, "making room for " + what);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(class_, szName, szSignature);
    if (!method) {
        // clearJavaException logs when it finds an exception; the extra line covers a null id
        // without one, so a failed lookup leaves a log entry either way.
        if (!clearJavaException(env, "looking up " + what))
            engine::logf("jni: %s: not found", what.c_str());
        return false;
    }

    std::vector<jvalue> args(vecArgs.size());
    for (std::size_t i = 0; i < vecArgs.size(); ++i) {
        // jvalue is a union, so the member written must be the one the signature makes Java read.
        // argumentFits has already matched each value to its kind, and only String is left for the
        // default case.
        switch (params[i]) {
            case Kind::Int:
                args[i].i = vecArgs[i].iValue;
                break;
            case Kind::Bool:
                args[i].z = vecArgs[i].bValue ? JNI_TRUE : JNI_FALSE;
                break;
            default:
                args[i].l = newJavaString(env, vecArgs[i].strValue);
                if (!args[i].l)
                    return false;  // out of memory: nothing was invoked
                break;
        }
    }
    const jvalue* argv = args.empty() ? nullptr : args.data();

    JavaValue answer;
    switch (result) {
        case Kind::Void:
            env->CallStaticVoidMethodA(class_, method, argv);
            break;
        case Kind::Int:
            answer = JavaValue::Int(env->CallStaticIntMethodA(class_, method, argv));
            break;
        case Kind::Bool:
            answer = JavaValue::Bool(env->CallStaticBooleanMethodA(class_, method, argv) != 0);
            break;
        default: {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodA(class_, method, argv));
            // A method that threw has no answer worth reading.
            if (!env->ExceptionCheck())
                answer = JavaValue::String(readJavaString(env, text).c_str());
            break;
        }
    }
    if (clearJavaException(env, "calling " + what)) {
        // The method ran and failed: the call was made, its answer is the empty default.
        answer = result == Kind::String ? JavaValue::String("") : JavaValue();
        // The fallback keeps the type the signature promises, so a caller expecting an int reads 0
        // and not an untyped value.
        if (result == Kind::Int)
            answer = JavaValue::Int(0);
        if (result == Kind::Bool)
            answer = JavaValue::Bool(false);
    }
    // A void method leaves *poResult as the caller set it.
    if (poResult && result != Kind::Void)
        *poResult = answer;
    return true;
}
