// The out-of-line parts of the ndk interface classes.

#include <android/binder_interface_utils.h>
#include <log/log.h>
#include <stdio.h>

namespace ndk {

namespace internal {
// Joins the C++ interface objects to the C-style AIBinder_Class callbacks. defineClass registers
// four static callbacks; onCreate stores a shared reference to the implementation as the binder's
// user data, and onDestroy releases it. The dump and shell callbacks get the implementation back
// through getInterface and forward the call to it. A separate helper prints a message and aborts
// the process.
void abortWithMessage(const char* message) {
    fprintf(stderr, "%s\n", message);
    // The fatal log below does not return, so the text is pushed out first.
    fflush(stderr);
    LOG_ALWAYS_FATAL("%s", message);
}
}  // namespace internal

AIBinder_Class* ICInterface::defineClass(const char* interfaceDescriptor,
                                         AIBinder_Class_onTransact onTransact) {
    AIBinder_Class* clazz = AIBinder_Class_define(interfaceDescriptor, ICInterfaceData::onCreate,
                                                  ICInterfaceData::onDestroy, onTransact);
    if (clazz == nullptr) return nullptr;
    // The optional hooks are set on the class, so they can only follow a successful define.
    AIBinder_Class_setOnDump(clazz, ICInterfaceData::onDump);
    AIBinder_Class_setHandleShellCommand(clazz, ICInterfaceData::handleShellCommand);
    return clazz;
}

// Returns a copy of the shared pointer, which keeps the implementation alive for as long as the
// caller uses it, or null when the binder has no user data.
std::shared_ptr<ICInterface> ICInterface::ICInterfaceData::getInterface(AIBinder* binder) {
    auto* data = static_cast<ICInterfaceData*>(AIBinder_getUserData(binder));
    return data == nullptr ? nullptr : data->interface;
}

void* ICInterface::ICInterfaceData::onCreate(void* args) {
    // args must have been passed as an ICInterface pointer, since a cast from void* adjusts
    // nothing.
    auto* interface = static_cast<ICInterface*>(args);
    return new ICInterfaceData{interface->ref<ICInterface>()};
}

void ICInterface::ICInterfaceData::onDestroy(void* userData) {
    delete static_cast<ICInterfaceData*>(userData);
}

binder_status_t ICInterface::ICInterfaceData::onDump(AIBinder* binder, int fd, const char** args,
                                                     uint32_t numArgs) {
    std::shared_ptr<ICInterface> interface = getInterface(binder);
    if (interface == nullptr) return STATUS_DEAD_OBJECT;
    return interface->dump(fd, args, numArgs);
}

binder_status_t ICInterface::ICInterfaceData::handleShellCommand(AIBinder* binder, int in, int out,
                                                                 int err, const char** argv,
                                                                 uint32_t argc) {
    std::shared_ptr<ICInterface> interface = getInterface(binder);
    if (interface == nullptr) return STATUS_DEAD_OBJECT;
    return interface->handleShellCommand(in, out, err, argv, argc);
}

}  // namespace ndk
