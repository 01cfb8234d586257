// SPDX-License-Identifier: MIT
// Measures how fast programs start: runs each program in turn, RUNS times, and times each
// run from just before it is started until the X server maps its first top-level window (inside
// the window manager's frame, where one runs); one
// second after the map it reads the program's resident memory, then ends it. The watcher is
// an X client of its own that is told of every map on the root window, so it adds no
// polling delay to what it measures.
//
//   startup_watch RUNS PROGRAM...
//
// Prints, for each program, the median, lowest and highest time in milliseconds and the
// median resident memory in MiB, and then each program's ratios to the first one.

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample
{
    double milliseconds;
    double residentMiB;
};

// VmRSS of the process, in MiB.
std::optional<double> residentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return std::nullopt;
}

// Waits for the map of a top-level window that is not a popup; false after the timeout. Each
// window created on the root window that is not a popup is watched for its own map: a window
// manager maps the program's window inside a frame of its own, which some window managers
// (fluxbox, icewm) make a popup for the X server, so the frame's map would not count.
bool waitForMap(xcb_connection_t* connection, xcb_window_t root, Clock::time_point deadline)
{
    const int fd = xcb_get_file_descriptor(connection);
    // Only windows created since the start count: the events of earlier runs' windows may still
    // be arriving.
    std::vector<xcb_window_t> created;
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto type = event->response_type & 0x7f;
            bool found = false;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (create->parent == root && !create->override_redirect) {
                    created.push_back(create->window);
                    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                    xcb_change_window_attributes(connection, create->window, XCB_CW_EVENT_MASK,
                                                 &mask);
                    xcb_flush(connection);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                found = map->event == map->window && !map->override_redirect &&
                        std::find(created.begin(), created.end(), map->window) != created.end();
            }
            std::free(event);
            if (found)
                return true;
        }
        if (xcb_connection_has_error(connection))
            return false;
        pollfd p{fd, POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    }
    return false;
}

std::optional<Sample> runOnce(xcb_connection_t* connection, xcb_window_t root, const char* program)
{
    char* argv[] = {const_cast<char*>(program), nullptr};
    // The program's own messages are not part of the measurement.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // What earlier runs left in the queue is not this run's.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        std::free(event);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "startup_watch: cannot start %s\n", program);
        return std::nullopt;
    }
    const bool mapped = waitForMap(connection, root, start + std::chrono::seconds(20));
    const Clock::time_point map = Clock::now();
    std::optional<Sample> sample;
    if (mapped) {
        std::this_thread::sleep_until(map + std::chrono::seconds(1));
        if (const auto rss = residentMiB(pid))
            sample = Sample{std::chrono::duration<double, std::milli>(map - start).count(), *rss};
    } else {
        std::fprintf(stderr, "startup_watch: %s mapped no window\n", program);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_watch RUNS PROGRAM...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::vector<const char*> programs(argv + 2, argv + argc);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_watch: no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    // Runs alternate between the programs, so that a slow moment of the machine falls on
    // all of them alike. The first round only warms the caches and is not counted.
    std::vector<std::vector<Sample>> samples(programs.size());
    for (int run = 0; run <= runs; ++run) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const std::optional<Sample> sample = runOnce(connection, root, programs[p]);
            if (!sample)
                return 1;
            if (run > 0)
                samples[p].push_back(*sample);
        }
    }

    std::vector<double> times;
    std::vector<double> memories;
    std::printf("%-40s %10s %10s %10s %10s\n", "program", "median ms", "min ms", "max ms",
                "RSS MiB");
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> ms;
        std::vector<double> rss;
        for (const Sample& s : samples[p]) {
            ms.push_back(s.milliseconds);
            rss.push_back(s.residentMiB);
        }
        times.push_back(median(ms));
        memories.push_back(median(rss));
        std::printf("%-40s %10.1f %10.1f %10.1f %10.1f\n", programs[p], times.back(),
                    *std::min_element(ms.begin(), ms.end()),
                    *std::max_element(ms.begin(), ms.end()), memories.back());
    }
    for (std::size_t p = 1; p < programs.size(); ++p) {
        std::printf("%s / %s: start-up %.3f x, memory %+.1f MiB\n", programs[p], programs[0],
                    times[p] / times[0], memories[p] - memories[0]);
    }
    xcb_disconnect(connection);
    return 0;
}
