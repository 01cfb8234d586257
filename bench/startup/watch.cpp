// SPDX-License-Identifier: MIT
// Measures how fast programs start: runs each program in turn, RUNS times, and times each
// run from just before it is started until the X server maps its first top-level window (inside
// the window manager's frame, where one runs), and until the program has painted the whole of
// that window once (its first frame). One second
// after the map it reads the program's resident memory (VmRSS) and its private part (RssAnon),
// then ends it. The watcher is an X client of its own that is told of every window created
// and mapped on the root window and of every change drawn into the program's windows (the
// DAMAGE extension), so it adds no polling delay to what it measures.
//
//   startup_watch RUNS PROGRAM...
//   startup_watch --median-range < NUMBERS
//
// Prints, for each program, the median, lowest and highest time in milliseconds to the map
// and to the first frame, and the median memories in MiB; then each program's ratios to the
// first one, of the medians and run by run, the latter with the range that holds it at 95 %
// confidence (bench/startup/MedianInterval.h), and each run's ratios. With --median-range it
// reads numbers, such as the ratios of several sets of runs, and prints their median and its
// range.
//
// The map is that of the first top-level window that is not a popup: under a window manager,
// the manager's frame around the program's window. The first frame is complete when what the
// program has drawn into its own window (the one that carries its process id in _NET_WM_PID)
// covers the window whole. DAMAGE reports the X server's own painting too: where a window has
// no background of its own, as Qt's have none, the server shows the parent's background
// through it when it is exposed, and that would count as the program's frame the moment the
// window is mapped. So a part of the window the server exposes counts again only once drawn
// after the exposure: the exposure events of the watcher's connection come after the damage
// of the painting that goes with them, and a window seen covered is confirmed by a round trip,
// once every event of that exposure is in.

#include "MedianInterval.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using zirazez::bench::median;

struct Sample
{
    double mapMilliseconds;
    double frameMilliseconds;
    double residentMiB;
    double anonymousMiB;
};

struct Memory
{
    double residentMiB = 0;
    double anonymousMiB = 0;
};

// VmRSS and RssAnon of the process, in MiB.
std::optional<Memory> memoryOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    Memory memory;
    int found = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            memory.residentMiB = std::strtod(line.c_str() + 6, nullptr) / 1024.0;
            ++found;
        } else if (line.rfind("RssAnon:", 0) == 0) {
            memory.anonymousMiB = std::strtod(line.c_str() + 8, nullptr) / 1024.0;
            ++found;
        }
    }
    return found == 2 ? std::optional<Memory>(memory) : std::nullopt;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

// The X side of the measurement: the connection, the root window, and the first event number
// of the DAMAGE extension.
struct Display
{
    xcb_connection_t* connection;
    xcb_window_t root;
    uint8_t damageEvent;
    xcb_atom_t pidAtom;
};

// _NET_WM_PID of the window, if it has one.
std::optional<uint32_t> pidOf(const Display& display, xcb_window_t window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        display.connection,
        xcb_get_property(display.connection, 0, window, display.pidAtom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    std::optional<uint32_t> pid;
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        pid = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return pid;
}

// Which pixels of a window show what its program has drawn: every pixel drawn since the window
// last showed something the program did not draw there itself.
class Coverage
{
public:
    // Marks a rectangle drawn; a window of a new size starts again, uncovered.
    void drawn(const xcb_rectangle_t& area, uint16_t width, uint16_t height)
    {
        if (width != m_width || height != m_height) {
            m_width = width;
            m_height = height;
            m_pixels.assign(std::size_t(width) * height, 0);
            m_covered = 0;
        }
        mark(area, 1);
    }

    // Marks a rectangle as showing something else again.
    void lost(const xcb_rectangle_t& area) { mark(area, 0); }

    bool whole() const { return m_width > 0 && m_height > 0 && m_covered == m_pixels.size(); }

private:
    void mark(const xcb_rectangle_t& area, uint8_t value)
    {
        const int left = std::max<int>(area.x, 0);
        const int top = std::max<int>(area.y, 0);
        const int right = std::min<int>(area.x + area.width, m_width);
        const int bottom = std::min<int>(area.y + area.height, m_height);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                uint8_t& pixel = m_pixels[std::size_t(y) * m_width + std::size_t(x)];
                if (pixel != value) {
                    m_covered += value != 0 ? 1 : -1;
                    pixel = value;
                }
            }
        }
    }

    uint16_t m_width = 0;
    uint16_t m_height = 0;
    std::vector<uint8_t> m_pixels;
    std::size_t m_covered = 0;
};

// A window created on the root window during the run, and what has been drawn into it.
struct Watched
{
    xcb_damage_damage_t damage;
    std::optional<bool> program; // whether it is the program's own window, once known
    Coverage coverage;
};

class Run
{
public:
    Run(const Display& display, pid_t pid) : m_display(display), m_pid(pid) {}

    ~Run()
    {
        for (const auto& [window, watched] : m_windows)
            xcb_damage_destroy(m_display.connection, watched.damage);
        xcb_flush(m_display.connection);
    }

    // Handles one event.
    void handle(const xcb_generic_event_t* event, Clock::time_point now)
    {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* create = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            if (create->parent == m_display.root && !create->override_redirect)
                watch(create->window);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            // Each window created during the run reports its own map: a window manager maps the
            // program's window inside a frame of its own, which some window managers (fluxbox,
            // icewm) make a popup, so the root window would be told of no map that counts.
            if (map->event == map->window && !map->override_redirect &&
                m_windows.count(map->window) != 0 && !m_map)
                m_map = now;
        } else if (type == XCB_EXPOSE) {
            // The X server has just shown something other than the program's drawing in this
            // part of the window: the parent's background, where the window has none of its
            // own, which the damage below reports like any drawing. The program draws it anew
            // once told of it, by this same event, so that is what counts.
            const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
            const auto it = m_windows.find(expose->window);
            if (it != m_windows.end()) {
                it->second.coverage.lost({static_cast<int16_t>(expose->x),
                                          static_cast<int16_t>(expose->y), expose->width,
                                          expose->height});
                if (it->second.program.value_or(false) && !it->second.coverage.whole())
                    m_covered.reset();
            }
        } else if (type == m_display.damageEvent + XCB_DAMAGE_NOTIFY) {
            // Each event gives one rectangle drawn into the window, by anyone. The server
            // paints an exposed part before it tells of the exposure, so a window seen covered
            // here may still be told of an exposure that undoes it: waitForFrame confirms it.
            const auto* damage = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
            const auto it = m_windows.find(damage->drawable);
            if (it != m_windows.end() && !m_frame) {
                Watched& watched = it->second;
                watched.coverage.drawn(damage->area, damage->geometry.width,
                                       damage->geometry.height);
                if (watched.coverage.whole()) {
                    if (!watched.program)
                        watched.program =
                            pidOf(m_display, it->first) == static_cast<uint32_t>(m_pid);
                    if (*watched.program && !m_covered)
                        m_covered = now;
                }
            }
        }
    }

    // Whether the program's window has been seen covered by the program's drawing, to be
    // confirmed once every event the server made before it answered a later request is in.
    bool covered() const { return m_covered && !m_frame; }

    // The program's window is still covered with everything the server had to say before it
    // answered: the first frame was complete when it was first seen covered.
    void confirm()
    {
        if (covered())
            m_frame = m_covered;
    }

    // Whether both the map and the first frame have been seen.
    bool done() const { return m_map && m_frame; }

    std::optional<Clock::time_point> map() const { return m_map; }
    std::optional<Clock::time_point> frame() const { return m_frame; }

private:
    void watch(xcb_window_t window)
    {
        const xcb_damage_damage_t damage = xcb_generate_id(m_display.connection);
        xcb_damage_create(m_display.connection, damage, window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        m_windows[window] = Watched{damage, std::nullopt, {}};
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE;
        xcb_change_window_attributes(m_display.connection, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_display.connection);
    }

    const Display& m_display;
    const pid_t m_pid;
    std::map<xcb_window_t, Watched> m_windows;
    std::optional<Clock::time_point> m_map;
    std::optional<Clock::time_point> m_covered;
    std::optional<Clock::time_point> m_frame;
};

// Waits until the run has seen the map and the first frame; false after the deadline.
bool waitForFrame(const Display& display, Run& run, Clock::time_point deadline)
{
    const int fd = xcb_get_file_descriptor(display.connection);
    const auto handleWaiting = [&display, &run] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection)) {
            run.handle(event, Clock::now());
            std::free(event);
        }
    };
    while (Clock::now() < deadline) {
        handleWaiting();
        if (run.covered()) {
            // The exposure that comes with the server's own painting arrives after the
            // painting's damage; once the server has answered a request sent now, every event
            // of that exposure is in.
            std::free(xcb_get_input_focus_reply(display.connection,
                                                xcb_get_input_focus(display.connection), nullptr));
            handleWaiting();
            run.confirm();
        }
        if (run.done())
            return true;
        if (xcb_connection_has_error(display.connection))
            return false;
        pollfd p{fd, POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    }
    return false;
}

// Drops the events that are left of the run before.
void drain(const Display& display)
{
    std::free(xcb_get_input_focus_reply(display.connection, xcb_get_input_focus(display.connection),
                                        nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection))
        std::free(event);
}

std::optional<Sample> runOnce(const Display& display, const char* program)
{
    drain(display);
    char* argv[] = {const_cast<char*>(program), nullptr};
    // The program's own messages are not part of the measurement.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "startup_watch: cannot start %s\n", program);
        return std::nullopt;
    }
    std::optional<Sample> sample;
    {
        Run run(display, pid);
        const bool seen = waitForFrame(display, run, start + std::chrono::seconds(20));
        if (seen) {
            std::this_thread::sleep_until(*run.map() + std::chrono::seconds(1));
            if (const auto memory = memoryOf(pid)) {
                using Milliseconds = std::chrono::duration<double, std::milli>;
                sample = Sample{Milliseconds(*run.map() - start).count(),
                                Milliseconds(*run.frame() - start).count(), memory->residentMiB,
                                memory->anonymousMiB};
            }
        } else {
            std::fprintf(stderr, "startup_watch: %s %s\n", program,
                         run.map() ? "painted no whole frame" : "mapped no window");
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return sample;
}

void printRatios(const char* program, const char* floor, const char* what,
                 const std::vector<double>& ratios)
{
    std::printf("%s / %s: %s ratios by run:", program, floor, what);
    for (const double ratio : ratios)
        std::printf(" %.4f", ratio);
    std::printf("\n");
}

// The median of the numbers read from the standard input, with its range at 95 % confidence:
// "MEDIAN LOW HIGH", then " under 95 %" where there are too few numbers for that confidence.
int printMedianRange()
{
    std::vector<double> values;
    double value = 0;
    while (std::scanf("%lf", &value) == 1)
        values.push_back(value);
    if (values.empty()) {
        std::fprintf(stderr, "startup_watch: no numbers read\n");
        return 1;
    }
    const zirazez::bench::MedianInterval range = zirazez::bench::medianInterval(values);
    std::printf("%.3f %.3f %.3f%s\n", range.median, range.low, range.high,
                range.confident ? "" : " under 95 %");
    return 0;
}

// The locale the programs run in, as their own start takes it from the environment (LC_ALL,
// then each category's variable, then LANG): one name, or every category's when they differ.
// A locale that is not installed leaves a program in C whatever LANG says, so that is shown
// as such.
std::string programLocale()
{
    const char* asked = std::getenv("LC_ALL");
    if (asked == nullptr || *asked == '\0')
        asked = std::getenv("LANG");
    std::string shown;
    if (const char* name = std::setlocale(LC_ALL, ""); name != nullptr)
        shown = name;
    else
        shown = std::string("C (") + (asked != nullptr ? asked : "") + " is not installed)";
    std::setlocale(LC_ALL, "C");
    return shown;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--median-range") == 0)
        return printMedianRange();
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_watch RUNS PROGRAM...\n"
                             "       startup_watch --median-range < NUMBERS\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::vector<const char*> programs(argv + 2, argv + argc);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_watch: no X server\n");
        return 1;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || !damage->present) {
        std::fprintf(stderr, "startup_watch: the X server has no DAMAGE extension\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(
        connection,
        xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const Display display{connection,
                          xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root,
                          damage->first_event, atom(connection, "_NET_WM_PID")};
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, display.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    // Runs alternate between the programs, so that a slow moment of the machine falls on
    // all of them alike. The first round only warms the caches and is not counted.
    std::vector<std::vector<Sample>> samples(programs.size());
    for (int run = 0; run <= runs; ++run) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const std::optional<Sample> sample = runOnce(display, programs[p]);
            if (!sample)
                return 1;
            if (run > 0)
                samples[p].push_back(*sample);
        }
    }

    std::vector<double> maps;
    std::vector<double> frames;
    std::vector<double> residents;
    std::vector<double> anonymous;
    std::printf("locale: %s\n", programLocale().c_str());
    std::printf("%-40s %10s %10s %10s %10s %10s %10s %10s %10s\n", "program", "median ms", "min ms",
                "max ms", "RSS MiB", "frame ms", "min ms", "max ms", "RssAnon");
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> map;
        std::vector<double> frame;
        std::vector<double> rss;
        std::vector<double> anon;
        for (const Sample& s : samples[p]) {
            map.push_back(s.mapMilliseconds);
            frame.push_back(s.frameMilliseconds);
            rss.push_back(s.residentMiB);
            anon.push_back(s.anonymousMiB);
        }
        maps.push_back(median(map));
        frames.push_back(median(frame));
        residents.push_back(median(rss));
        anonymous.push_back(median(anon));
        std::printf("%-40s %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f\n", programs[p],
                    maps.back(), *std::min_element(map.begin(), map.end()),
                    *std::max_element(map.begin(), map.end()), residents.back(), frames.back(),
                    *std::min_element(frame.begin(), frame.end()),
                    *std::max_element(frame.begin(), frame.end()), anonymous.back());
    }
    // Besides the ratio of the medians, the median of the ratios run by run: each run of a
    // program beside the floor's run just before it, so that the machine's slower and faster
    // minutes, which move both alike, fall out. With it, the range that holds the median ratio
    // of all such runs at 95 % confidence: how far this set of runs can be from it.
    const auto ratiosOf = [&samples](std::size_t p, double Sample::*time) {
        std::vector<double> ratios;
        for (std::size_t run = 0; run < samples[p].size(); ++run)
            ratios.push_back(samples[p][run].*time / samples[0][run].*time);
        return ratios;
    };
    for (std::size_t p = 1; p < programs.size(); ++p) {
        const std::vector<double> mapRatios = ratiosOf(p, &Sample::mapMilliseconds);
        const std::vector<double> frameRatios = ratiosOf(p, &Sample::frameMilliseconds);
        const zirazez::bench::MedianInterval map = zirazez::bench::medianInterval(mapRatios);
        const zirazez::bench::MedianInterval frame = zirazez::bench::medianInterval(frameRatios);
        const auto confidence = [](const zirazez::bench::MedianInterval& range) {
            return range.confident ? "95 %" : "under 95 %";
        };
        std::printf("%s / %s: start-up %.3f x (run by run %.3f x, %s %.3f to %.3f), "
                    "memory %+.1f MiB, first frame %.3f x (run by run %.3f x, %s %.3f to %.3f), "
                    "RssAnon %+.1f MiB\n",
                    programs[p], programs[0], maps[p] / maps[0], map.median, confidence(map),
                    map.low, map.high, residents[p] - residents[0], frames[p] / frames[0],
                    frame.median, confidence(frame), frame.low, frame.high,
                    anonymous[p] - anonymous[0]);
        // Each run's ratios, for a median over several sets of runs (--median-range).
        printRatios(programs[p], programs[0], "map", mapRatios);
        printRatios(programs[p], programs[0], "first frame", frameRatios);
    }
    xcb_disconnect(connection);
    return 0;
}
