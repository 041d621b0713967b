// Starts a program on an X display and reports how long it took until its
// window "title" was mapped and painted at a given pixel, and the program's
// resident memory at that moment. Choose a pixel that is not black once
// painted.
//
// usage: startup_probe TITLE X Y PROGRAM [ARGS...]
// X, Y are relative to the window's top-left corner.
#include "find_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s TITLE X Y PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const char* title = argv[1];
    const int px = std::atoi(argv[2]);
    const int py = std::atoi(argv[3]);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[4], argv + 4);
        _exit(127);
    }

    const auto deadline = start + std::chrono::seconds(20);
    Window w = 0;
    double ms = -1;
    while (Clock::now() < deadline) {
        if (!w)
            w = findWindow(dpy, DefaultRootWindow(dpy), title);
        if (w) {
            // Xvfb shows a new window black until the program paints it.
            if (XImage* img = XGetImage(dpy, w, px, py, 1, 1, AllPlanes, ZPixmap)) {
                const unsigned long pixel = XGetPixel(img, 0, 0);
                XDestroyImage(img);
                if (pixel != 0) {
                    ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    break;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const long rss = residentKiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(dpy);
    if (ms < 0) {
        std::fprintf(stderr, "window \"%s\" not painted within 20 s\n", title);
        return 1;
    }
    std::printf("%.1f %ld\n", ms, rss);
    return 0;
}
