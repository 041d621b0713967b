// Starts a program on an X display and times presses on its board: from a
// left press, sent through XTest, to the first change painted into its window,
// as X Damage reports it. Prints the median over the presses, in ms.
//
// usage: press_probe TITLE START_X START_Y CELL_X CELL_Y PITCH PRESSES PROGRAM [ARGS...]
// Coordinates are relative to the window's top-left corner. START_X, START_Y
// is a button clicked once before the presses (START_X -1: none); CELL_X,
// CELL_Y the centre of the board's top-left cell, PITCH the distance from one
// cell to the next. Each press goes to a different cell of the 45 x 45 board.
#include "find_window.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class DamageWatch {
public:
    DamageWatch(Display* dpy, Window w)
        : dpy_(dpy)
    {
        int error = 0;
        if (!XDamageQueryExtension(dpy, &event_, &error)) {
            std::fprintf(stderr, "the X server has no DAMAGE extension\n");
            std::exit(2);
        }
        damage_ = XDamageCreate(dpy, w, XDamageReportNonEmpty);
    }

    // Waits until something is painted, up to the timeout; true if it was.
    bool waitForPaint(std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            while (XPending(dpy_)) {
                XEvent e;
                XNextEvent(dpy_, &e);
                if (e.type == event_ + XDamageNotify) {
                    XDamageSubtract(dpy_, damage_, None, None);
                    return true;
                }
            }
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd { ConnectionNumber(dpy_), POLLIN, 0 };
            poll(&fd, 1, int(std::min<long>(left.count(), 1000)));
        }
    }

    // Waits until nothing has been painted for a while.
    void settle(std::chrono::milliseconds quiet)
    {
        XSync(dpy_, False);
        while (waitForPaint(quiet)) { }
        XDamageSubtract(dpy_, damage_, None, None);
        XSync(dpy_, False);
    }

private:
    Display* dpy_;
    int event_ = 0;
    Damage damage_ = 0;
};

void moveTo(Display* dpy, Window w, int x, int y)
{
    Window child;
    int rx = 0, ry = 0;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(dpy, -1, rx, ry, CurrentTime);
    XSync(dpy, False);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 9) {
        std::fprintf(stderr,
            "usage: %s TITLE START_X START_Y CELL_X CELL_Y PITCH PRESSES PROGRAM [ARGS...]\n",
            argv[0]);
        return 2;
    }
    const char* title = argv[1];
    const int startX = std::atoi(argv[2]);
    const int startY = std::atoi(argv[3]);
    const int cellX = std::atoi(argv[4]);
    const int cellY = std::atoi(argv[5]);
    const int pitch = std::atoi(argv[6]);
    const int presses = std::atoi(argv[7]);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }

    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[8], argv + 8);
        _exit(127);
    }

    Window w = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!w && Clock::now() < deadline) {
        w = findWindow(dpy, DefaultRootWindow(dpy), title);
        if (!w)
            usleep(2000);
    }
    int status = 0;
    std::vector<double> ms;
    if (!w) {
        std::fprintf(stderr, "window \"%s\" not shown within 20 s\n", title);
        status = 1;
    } else {
        DamageWatch damage(dpy, w);
        damage.settle(std::chrono::milliseconds(300));
        if (startX >= 0) {
            moveTo(dpy, w, startX, startY);
            XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
            XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
            damage.settle(std::chrono::milliseconds(300));
        }
        for (int i = 0; i < presses; ++i) {
            // Distinct cells spread over the board (97 and 2,025 share no factor).
            const int k = (i * 97 + 1013) % 2025;
            moveTo(dpy, w, cellX + pitch * (k % 45), cellY + pitch * (k / 45));
            damage.settle(std::chrono::milliseconds(30));
            const auto start = Clock::now();
            XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
            XFlush(dpy);
            if (!damage.waitForPaint(std::chrono::seconds(2))) {
                std::fprintf(stderr, "press %d on cell %d painted nothing\n", i, k);
                status = 1;
                break;
            }
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
            damage.settle(std::chrono::milliseconds(30));
        }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(dpy);
    if (status != 0)
        return status;
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    std::printf("%.3f\n", n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2);
    return 0;
}
