// The Android entry of the game library: when the app loads the library, the Java bridge is
// bound to the app's JniItf class and the Facebook plug-in to its Java class, whose names (and
// so the Java packages) are build settings.
#include <jni.h>

#include <memory>

#include "platform/android/FacebookPluginBinding.h"
#include "platform/android/JniItfBinding.h"

#ifndef CRYPTRAIL_JNIITF_CLASS
#define CRYPTRAIL_JNIITF_CLASS "org/cryptrail/app/JniItf"
#endif
#ifndef CRYPTRAIL_FACEBOOK_CLASS
#define CRYPTRAIL_FACEBOOK_CLASS "org/cryptrail/app/FacebookPlugin"
#endif

namespace {

std::unique_ptr<JniItfBinding>& binding() {
    static std::unique_ptr<JniItfBinding> kept;
    return kept;
}

std::unique_ptr<FacebookPluginBinding>& facebook() {
    static std::unique_ptr<FacebookPluginBinding> kept;
    return kept;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Runs on the Java thread that loads the library, which sees the app's classes.
    binding() = JniItfBinding::create(vm, CRYPTRAIL_JNIITF_CLASS);
    JniItfBridge::SetBinding(binding().get());
    facebook() = FacebookPluginBinding::create(vm, CRYPTRAIL_FACEBOOK_CLASS);
    FacebookPlugin::SetBinding(facebook().get());
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    FacebookPlugin::SetBinding(nullptr);
    facebook().reset();
    JniItfBridge::SetBinding(nullptr);
    binding().reset();
}
