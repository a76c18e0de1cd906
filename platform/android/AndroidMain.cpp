// The Android entry of the game library: when the app loads the library, the Java bridge is
// bound to the app's JniItf class, whose name (and so the Java package) is a build setting.
#include <jni.h>

#include <memory>

#include "platform/android/JniItfBinding.h"

#ifndef CRYPTRAIL_JNIITF_CLASS
#define CRYPTRAIL_JNIITF_CLASS "org/cryptrail/app/JniItf"
#endif

namespace {

std::unique_ptr<JniItfBinding>& binding() {
    static std::unique_ptr<JniItfBinding> kept;
    return kept;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Runs on the Java thread that loads the library, which sees the app's classes.
    binding() = JniItfBinding::create(vm, CRYPTRAIL_JNIITF_CLASS);
    JniItfBridge::SetBinding(binding().get());
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    JniItfBridge::SetBinding(nullptr);
    binding().reset();
}
