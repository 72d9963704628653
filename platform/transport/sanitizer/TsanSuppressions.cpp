// Built-in ThreadSanitizer suppressions for programs that use the transport.
//
// Debian's libutils is not built with ThreadSanitizer, so the atomic
// reference counts of RefBase are invisible to it: an object released by one
// thread and destroyed by another (the normal life of a binder object) shows
// up as a race on its vptr or members. Reports whose stacks pass through
// libutils are those; everything else stays reported. The sanitizer reads
// this hook from the executable, so platform_transport hands this file to
// every target that links it.

#if defined(__SANITIZE_THREAD__)
#define WV_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define WV_TSAN 1
#endif
#endif

#ifdef WV_TSAN
extern "C" const char* __tsan_default_suppressions() { return "race:libutils.so\n"; }
#endif
