// Preloaded into the program by a test. A mail provider that a thread other than the main thread
// loads is held back until the process has begun to end, as a thread starved until then would be;
// the file named by BRINDLET_HELD_LOADS_NOTES gets "held" when one is held and "main" when the main
// thread loads one.
#include "../FixtureNotes.h"

#include <dlfcn.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
bool ending = false;
int holding = 0;
using Open = void* (*)(const char*, int);
Open real = nullptr;

// The held load runs once the process has begun to finalize its libraries; the thread's next loads
// go on beside the rest of that.
__attribute__((destructor)) void releaseAtTheEnd() {
    pthread_mutex_lock(&lock);
    ending = true;
    pthread_cond_broadcast(&changed);
    while (holding > 0)
        pthread_cond_wait(&changed, &lock);
    pthread_mutex_unlock(&lock);
}

} // namespace

extern "C" void* dlopen(const char* file, int mode) {
    // Libraries' constructors may load others before this one's would run.
    if (!real)
        real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    if (!file || !strstr(file, "/camel-providers/"))
        return real(file, mode);
    if (gettid() == getpid()) {
        fixtureNote("BRINDLET_HELD_LOADS_NOTES", "main\n");
        return real(file, mode);
    }
    pthread_mutex_lock(&lock);
    ++holding;
    fixtureNote("BRINDLET_HELD_LOADS_NOTES", "held\n");
    while (!ending)
        pthread_cond_wait(&changed, &lock);
    pthread_mutex_unlock(&lock);
    void* const loaded = real(file, mode);
    pthread_mutex_lock(&lock);
    --holding;
    pthread_cond_broadcast(&changed);
    pthread_mutex_unlock(&lock);
    return loaded;
}
