// The connection to the modem service: the init thread, the error callback
// that starts it again, and the stored indication callback.

#include "jxm_vs_client.h"

#include <android-base/properties.h>
#include <pthread.h>

#include <mutex>

#include "jxm_vs_log.h"
#include "jxm_vs_service.h"

namespace vendor::vantor::radioext::V1_0::implementation {
namespace {

std::mutex g_client_lock;
ClientRef g_client;

std::mutex g_callback_lock;
::android::sp<V1_2::IRadioExtIndication> g_callback;

// Only the first init thread and the error callback start threads; the error
// callback joins the previous one first, so at most one runs.
std::mutex g_thread_lock;
pthread_t g_init_thread;
bool g_init_thread_started = false;

void ReplaceClient(ClientRef client) {
    ClientRef old;
    {
        std::lock_guard<std::mutex> guard(g_client_lock);
        old = std::move(g_client);
        g_client = std::move(client);
    }
    // `old` is released here unless a request in flight still holds it.
}

void SendAvailability(bool available) {
    ::android::sp<V1_2::IRadioExtIndication> callback = jxm_vs_current_indication_callback();
    if (callback != nullptr) {
        callback->modemAvailability(available).isOk();  // checked and dropped
    }
}

void jxm_vs_error_callback(jxm_client_type client, jxm_client_error_type error, void* data);

void* jxm_vs_init(void*) {
    pthread_setname_np(pthread_self(), "jxm_vs_init");
    ReplaceClient(nullptr);

    jxm_idl_service_object_type service = jxm_vs_get_service_object_v01();
    if (service == nullptr) {
        RLOGE("JXM VS service object is NULL");
        return nullptr;
    }
    jxm_client_os_params os_params{};
    jxm_client_type notifier = nullptr;
    jxm_client_error_type rc = jxm_client_notifier_init(service, &os_params, &notifier);
    if (rc != JXM_NO_ERR) {
        RLOGE("Notifier initialization failed, err=%d", rc);
        return nullptr;
    }
    jxm_cci_os_signal_wait(&os_params, 0);
    RLOGI("JXM VS available");

    jxm_service_info info{};
    rc = jxm_client_get_any_service(service, &info);
    if (rc != JXM_NO_ERR) {
        RLOGE("Failed to get JXM VS service info, err=%d", rc);
    } else {
        jxm_client_type handle = nullptr;
        rc = jxm_client_init(&info, service, jxm_vs_unsol_ind_cb, nullptr, &os_params, &handle);
        if (rc != JXM_NO_ERR) {
            RLOGE("Failed to initialize JXM VS client, err=%d", rc);
        } else {
            ReplaceClient(ClientRef(handle, [](jxm_client_type h) { jxm_client_release(h); }));
            SendAvailability(true);
            rc = jxm_client_register_error_cb(handle, jxm_vs_error_callback, nullptr);
            if (rc != JXM_NO_ERR) RLOGE("Failed ro register error callback, err=%d", rc);
            jxm_vs_read_config_files();
        }
    }
    jxm_client_release(notifier);
    return nullptr;
}

bool StartInitThread() {
    std::lock_guard<std::mutex> guard(g_thread_lock);
    if (g_init_thread_started) {
        pthread_join(g_init_thread, nullptr);
        g_init_thread_started = false;
    }
    if (pthread_create(&g_init_thread, nullptr, jxm_vs_init, nullptr) != 0) {
        RLOGE("Failed to create thread for init");
        return false;
    }
    g_init_thread_started = true;
    return true;
}

// At unload the last init thread is reaped when it ends within 200 ms; one
// still waiting for the service is left to the process's end.
struct InitThreadReaper {
    ~InitThreadReaper() {
        std::lock_guard<std::mutex> guard(g_thread_lock);
        if (!g_init_thread_started) return;
        timespec bound{};
        clock_gettime(CLOCK_REALTIME, &bound);
        bound.tv_nsec += 200000000;
        if (bound.tv_nsec >= 1000000000) {
            bound.tv_sec += 1;
            bound.tv_nsec -= 1000000000;
        }
        if (pthread_timedjoin_np(g_init_thread, nullptr, &bound) == 0) g_init_thread_started = false;
    }
} g_reaper;

void jxm_vs_error_callback(jxm_client_type client, jxm_client_error_type, void*) {
    RLOGI("jxm_vs_error_callback called");
    SendAvailability(false);
    if (client != nullptr) StartInitThread();
}

}  // namespace

ClientRef jxm_vs_current_client() {
    std::lock_guard<std::mutex> guard(g_client_lock);
    return g_client;
}

::android::sp<V1_2::IRadioExtIndication> jxm_vs_current_indication_callback() {
    std::lock_guard<std::mutex> guard(g_callback_lock);
    return g_callback;
}

void jxm_vs_initialize_jxm_vendor_service() { StartInitThread(); }

void jxm_vs_set_indication_callback(const ::android::sp<V1_0::IRadioExtIndication>& callback) {
    ::android::sp<V1_2::IRadioExtIndication> cast;
    if (callback != nullptr) cast = V1_2::IRadioExtIndication::castFrom(callback);
    {
        std::lock_guard<std::mutex> guard(g_callback_lock);
        g_callback = cast;
    }
    if (cast != nullptr && jxm_vs_current_client() != nullptr) {
        cast->modemAvailability(true).isOk();
    }
}

bool is_debug_build() {
    std::string type = ::android::base::GetProperty("ro.build.type", "");
    return type == "eng" || type == "userdebug";
}

}  // namespace vendor::vantor::radioext::V1_0::implementation
