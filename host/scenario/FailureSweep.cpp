#include "scenario/FailureSweep.hpp"

#include "scenario/ErrorNames.hpp"
#include "scenario/Printer.hpp"
#include "scenario/ProjectCheck.hpp"
#include "scenario/Runner.hpp"
#include "sim/AddOn.hpp"
#include "sim/Memory.hpp"
#include "sim/Undo.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace scenario {
namespace {

using sim::CallFaults::Call;
using sim::CallFaults::Failure;

// What one run found.
struct RunResult {
    int status = 0;  // RunScenario's
    std::size_t failAt = 0;
    std::optional<Call> failed;  // the call made to fail, when the run reached it
    std::string failedWhere;
    std::vector<std::string> problems;
    std::string stopped;  // the scenario stopped early (an element it names is missing): why
    // Tiles left on the element a user's edit deleted, when the failure met
    // the add-on in that edit's notification: the edit stands, the add-on
    // could not take its tiles away.
    std::vector<std::string> left;
    std::vector<Call> calls;         // every counted call (the run without failures)
    std::vector<std::string> where;  // where each of them was made
};

class SweepWatcher : public RunWatcher {
public:
    SweepWatcher(RunResult& result) : result(result) {}

    void BeforeStartUp(Printer& p) override
    {
        printer = &p;
        for (const auto& element : sim::Elements::Store().elements)
            notTiles.insert(element.first);
        memoryBefore = sim::Memory::Live();
        badFreesBefore = sim::Memory::BadFrees();
        Phase("start-up");
    }

    void BeforeCommand(const Step& step, int number) override
    {
        LeaveStartUp();
        Phase("action " + std::to_string(number) + ", line " + std::to_string(step.line) + " (" + step.type->name +
              ")");
        before = DumpProject();
        hostChanged.reset();
        enteredAddOn = false;
        historyBefore = sim::Undo::HistoryChanges();
    }

    // The first time the command calls into the add-on, before the failure is
    // met: what the project holds then is the host's doing (a generator's
    // elements, a user's edit), not the add-on's.
    void BeforeAddOnCode()
    {
        if (enteredAddOn)
            return;
        enteredAddOn = true;
        if (result.failAt == 0 || sim::CallFaults::Counted() >= result.failAt)
            return;
        ProjectDump now = DumpProject();
        if (now != before)
            hostChanged = std::move(now);
    }

    void AfterCommand(const Step& step, int) override
    {
        enteredAddOn = true;  // only a command's first call is looked at
        if (FailedInPhase())
            CheckFailedCommand(step);
        CheckConsistency("after " + phases.back().second);
    }

    void BeforeShutDown() override
    {
        LeaveStartUp();
        Phase("shut-down");
    }

    void AfterShutDown() override
    {
        CheckConsistency("after the shut-down");
        if (sim::Memory::Live() != memoryBefore)
            Problem("after the shut-down the add-on holds host memory: " + std::to_string(sim::Memory::Live()) +
                    " handles, pointers and objects (" + std::to_string(memoryBefore) + " before the start-up)");
        if (sim::Memory::BadFrees() != badFreesBefore)
            Problem(std::to_string(sim::Memory::BadFrees() - badFreesBefore) +
                    " frees of memory the host had not given out");
        for (const sim::AddOn::Escape& escape : sim::AddOn::Escapes())
            Problem("an exception reached the host from " + escape.where + ": " + escape.what);
        Phase("after the shut-down");
    }

    // Where the call with that number was made.
    std::string Where(std::size_t call) const
    {
        std::string where = "before the start-up";
        for (const auto& phase : phases)
            if (phase.first < call)
                where = phase.second;
        return where;
    }

private:
    void Phase(const std::string& name) { phases.emplace_back(sim::CallFaults::Counted(), name); }

    // Whether the failing call was made in the phase that began last.
    bool FailedInPhase() const
    {
        const std::size_t at = result.failAt;
        return at != 0 && phases.back().first < at && at <= sim::CallFaults::Counted();
    }

    void LeaveStartUp()
    {
        if (startUpChecked)
            return;
        startUpChecked = true;
        CheckConsistency("after the start-up");
    }

    std::string NameOf(const API_Guid& guid) const { return printer->NameOf(guid); }

    void Problem(const std::string& text) { result.problems.push_back(text); }

    // Once the failure has been met, later phases get only the check that
    // always holds: the add-on may run on without a handler it could not
    // install, and a user's edit it is not told of can then leave a tile on a
    // deleted wall.
    void CheckConsistency(const std::string& when)
    {
        const bool metBefore = result.failAt != 0 && result.failAt <= phases.back().first;
        const std::optional<Call>& failed = sim::CallFaults::Failed();
        const bool inNotification = !metBefore && failed && failed->inNotification && FailedInPhase();
        for (const std::string& problem :
             ConsistencyProblems(notTiles, [this](const API_Guid& g) { return NameOf(g); }, metBefore)) {
            if (inNotification && problem.find(kDeletedHost) != std::string::npos)
                result.left.push_back(when + ": " + problem);
            else
                Problem(when + ": " + problem);
        }
    }

    void Differ(const std::string& what, const ProjectDump& expected, const ProjectDump& found)
    {
        std::string text = what;
        const auto lines = Differences(expected, found, [this](const API_Guid& g) { return NameOf(g); });
        for (std::size_t i = 0; i < lines.size() && i < 8; ++i)
            text += "\n    " + lines[i];
        if (lines.size() > 8)
            text += "\n    ... " + std::to_string(lines.size() - 8) + " more";
        Problem(text);
    }

    // The command met the failure: the project must be as before, or the
    // command's undo steps must take it back there exactly.
    // The host's own change before the add-on first ran (a generator makes
    // elements without an undo step) is no change of the add-on's: the
    // add-on's part is then judged from that project on.
    void CheckFailedCommand(const Step& step)
    {
        const ProjectDump after = DumpProject();
        if (after == before || (hostChanged && after == *hostChanged))
            return;
        const std::string& name = step.type->name;
        if (name == "undo" || name == "redo")
            return;  // moves in the history; their project is checked for consistency only
        const std::string& where = phases.back().second;
        // Steps the command added; a full history forgets its oldest at the same time.
        std::vector<sim::Undo::HistoryEvent> events;
        std::size_t added = 0;
        if (sim::Undo::HistoryEventsSince(historyBefore, events))
            for (const sim::Undo::HistoryEvent& event : events)
                added += event.kind == sim::Undo::HistoryEvent::Added ? 1 : 0;
        const ProjectDump& start = hostChanged ? *hostChanged : before;
        if (added == 0 || added > sim::Undo::StepCount()) {
            Differ(where + ": the project changed without an undo step:", start, after);
            return;
        }
        for (std::size_t i = 0; i < added; ++i)
            sim::Undo::UndoLast();
        const ProjectDump undone = DumpProject();
        // A user's edit and the add-on's work in it share one step: undone,
        // both are gone.
        if (undone != before && undone != start)
            Differ(where + ": undoing its step does not give back the project as it was before:", start, undone);
        for (std::size_t i = 0; i < added; ++i)
            sim::Undo::RedoLast();
        const ProjectDump redone = DumpProject();
        if (redone != after)
            Differ(where + ": redoing its step does not give back the project it left:", after, redone);
    }

    RunResult& result;
    Printer* printer = nullptr;
    std::set<API_Guid> notTiles;  // the project's own elements
    std::size_t memoryBefore = 0;
    std::size_t badFreesBefore = 0;
    bool startUpChecked = false;
    std::vector<std::pair<std::size_t, std::string>> phases;  // calls counted when it began, its name
    ProjectDump before;
    std::optional<ProjectDump> hostChanged;  // the project when the add-on first ran, when the host had changed it
    bool enteredAddOn = true;
    UInt64 historyBefore = 0;
};

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

RunResult RunOnce(const Scenario& scenario, const SweepOptions& options, std::size_t failAt, bool record,
                  bool json, std::ostream& out)
{
    RunResult result;
    result.failAt = failAt;
    SweepWatcher watcher(result);
    RunOptions run;
    run.addOnPath = options.addOnPath;
    run.scenarioFile = options.scenarioFile;
    run.json = json;
    run.watcher = &watcher;
    std::ostringstream err;
    struct EntryHook {
        explicit EntryHook(SweepWatcher& watcher)
        {
            sim::AddOn::SetEntryHook([&watcher] { watcher.BeforeAddOnCode(); });
        }
        ~EntryHook() { sim::AddOn::SetEntryHook({}); }
    } hook(watcher);
    sim::CallFaults::Start(failAt, options.error, record);
    result.status = RunScenario(scenario, run, out, err);
    sim::CallFaults::Stop();
    if (result.status == 1)
        result.stopped = err.str();
    if (result.status == 2 && sim::AddOn::Escapes().empty())
        result.problems.push_back("an exception of the add-on reached the host");
    result.failed = sim::CallFaults::Failed();
    if (result.failed)
        result.failedWhere = watcher.Where(failAt);
    if (record) {
        result.calls = sim::CallFaults::Calls();
        for (std::size_t i = 1; i <= result.calls.size(); ++i)
            result.where.push_back(watcher.Where(i));
    }
    if (sim::CallFaults::Uncounted() != 0 && failAt == 0)
        result.problems.push_back(std::to_string(sim::CallFaults::Uncounted()) +
                                  " journalled host calls were made while no add-on code ran; the sweep "
                                  "cannot number them");
    return result;
}

// ---- a run's result across the process boundary: one record per line -----------------

std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

std::string Serialize(const RunResult& r)
{
    std::string text = "status\t" + std::to_string(r.status) + "\n";
    if (r.failed)
        text += "failed\t" + std::to_string(int(r.failed->failure)) + "\t" + Escape(r.failed->function) + "\t" +
                Escape(r.failedWhere) + "\n";
    for (const std::string& p : r.problems)
        text += "problem\t" + Escape(p) + "\n";
    if (!r.stopped.empty())
        text += "stopped\t" + Escape(r.stopped) + "\n";
    for (const std::string& l : r.left)
        text += "left\t" + Escape(l) + "\n";
    for (std::size_t i = 0; i < r.calls.size(); ++i)
        text += "call\t" + std::to_string(int(r.calls[i].failure)) + "\t" + Escape(r.calls[i].function) + "\t" +
                Escape(r.where[i]) + "\n";
    return text + "end\n";
}

// False when the record is cut short (the run died while writing it).
bool Parse(const std::string& text, RunResult& r)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        const std::string& tag = fields[0];
        if (tag == "end")
            return true;
        if (tag == "status" && fields.size() == 2) {
            r.status = std::atoi(fields[1].c_str());
        } else if (tag == "failed" && fields.size() == 4) {
            r.failed = Call{Unescape(fields[2]), Failure(std::atoi(fields[1].c_str()))};
            r.failedWhere = Unescape(fields[3]);
        } else if (tag == "problem" && fields.size() == 2) {
            r.problems.push_back(Unescape(fields[1]));
        } else if (tag == "stopped" && fields.size() == 2) {
            r.stopped = Unescape(fields[1]);
        } else if (tag == "left" && fields.size() == 2) {
            r.left.push_back(Unescape(fields[1]));
        } else if (tag == "call" && fields.size() == 4) {
            r.calls.push_back(Call{Unescape(fields[2]), Failure(std::atoi(fields[1].c_str()))});
            r.where.push_back(Unescape(fields[3]));
        }
    }
    return false;
}

std::string ReadAll(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    return text;
}

std::string LastLines(const std::string& text, std::size_t count)
{
    std::size_t at = text.size();
    for (std::size_t n = 0; at > 0 && n <= count; ++n)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

bool SanitizerReport(const std::string& errors)
{
    return errors.find("Sanitizer") != std::string::npos || errors.find("runtime error:") != std::string::npos;
}

// ---- runs in processes of their own --------------------------------------------------

struct Child {
    pid_t pid = -1;
    std::size_t failAt = 0;
    std::FILE* report = nullptr;
    std::FILE* errors = nullptr;
};

Child Spawn(const Scenario& scenario, const SweepOptions& options, std::size_t failAt, bool record)
{
    Child child;
    child.failAt = failAt;
    child.report = std::tmpfile();
    child.errors = std::tmpfile();
    if (child.report == nullptr || child.errors == nullptr)
        return child;
    std::fflush(nullptr);
    child.pid = fork();
    if (child.pid != 0)
        return child;
    // The run: its output goes nowhere, what it writes to stderr (the
    // sanitizers' reports among it) is kept for the report.
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0)
        dup2(devNull, STDOUT_FILENO);
    dup2(fileno(child.errors), STDERR_FILENO);
    alarm(options.timeoutSeconds);
    NullBuffer nothing;
    std::ostream out(&nothing);
    const std::string text = Serialize(RunOnce(scenario, options, failAt, record, false, out));
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(fileno(child.report), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    // A normal exit, so that the leak checker runs.
    std::exit(0);
}

RunResult Collect(Child& child, int waitStatus)
{
    RunResult r;
    r.failAt = child.failAt;
    const std::string errors = ReadAll(child.errors);
    const bool complete = Parse(ReadAll(child.report), r);
    std::fclose(child.report);
    std::fclose(child.errors);
    std::string ending;
    if (WIFSIGNALED(waitStatus))
        ending = std::string("the run was killed by signal ") + std::to_string(WTERMSIG(waitStatus)) + " (" +
                 strsignal(WTERMSIG(waitStatus)) + (WTERMSIG(waitStatus) == SIGALRM ? ": it took too long" : "") +
                 ")";
    else if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) != 0)
        ending = "the run ended with exit status " + std::to_string(WEXITSTATUS(waitStatus));
    else if (!complete)
        ending = "the run ended before it reported";
    else if (SanitizerReport(errors))
        ending = "the run wrote a sanitizer report";
    if (!ending.empty())
        r.problems.push_back(ending + "; its last output:\n" + LastLines(errors, 40));
    return r;
}

RunResult RunInChild(const Scenario& scenario, const SweepOptions& options, std::size_t failAt, bool record)
{
    Child child = Spawn(scenario, options, failAt, record);
    RunResult failedToStart;
    if (child.pid < 0) {
        failedToStart.problems.push_back(std::string("cannot start a run: ") + std::strerror(errno));
        return failedToStart;
    }
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return Collect(child, status);
}

std::string Describe(const RunResult& r)
{
    std::string text = "call " + std::to_string(r.failAt);
    if (r.failed)
        text += ", " + r.failed->function + " (" + sim::CallFaults::FailureName(r.failed->failure) + "), " +
                r.failedWhere;
    else if (r.failAt != 0)
        text += " (not reached)";
    return text;
}

void PrintProblems(const RunResult& r, std::ostream& out)
{
    for (const std::string& problem : r.problems) {
        std::string indented = problem;
        for (std::size_t at = 0; (at = indented.find('\n', at)) != std::string::npos; at += 5)
            indented.replace(at, 1, "\n    ");
        out << "  - " << indented << "\n";
    }
}

void PrintLeft(const RunResult& r, std::ostream& out)
{
    if (r.left.empty())
        return;
    out << Describe(r) << ": the user's edit stands, and the add-on could not take its tiles away:\n";
    for (const std::string& l : r.left)
        out << "  - " << l << "\n";
}

}  // namespace

std::vector<std::size_t> SamplePoints(const std::vector<Call>& calls, std::size_t sample)
{
    const std::size_t total = calls.size();
    std::vector<std::size_t> points;
    if (sample == 0 || sample >= total) {
        for (std::size_t k = 1; k <= total; ++k)
            points.push_back(k);
        return points;
    }
    // The first call of each function, in call order.
    std::vector<std::size_t> firsts;
    std::set<std::string> functions;
    for (std::size_t k = 1; k <= total; ++k)
        if (functions.insert(calls[k - 1].function).second)
            firsts.push_back(k);
    // Half the sample (the larger half) goes to first calls, picked evenly
    // from that list: the earliest functions are all the start-up's.
    std::set<std::size_t> chosen;
    const std::size_t taken = std::min(firsts.size(), (sample + 1) / 2);
    for (std::size_t i = 0; i < taken; ++i)
        chosen.insert(firsts[taken == 1 ? 0 : i * (firsts.size() - 1) / (taken - 1)]);
    // The rest spread evenly: the middle calls of equal slices of the run.
    const std::size_t rest = sample - chosen.size();
    for (std::size_t i = 0; i < rest; ++i) {
        std::size_t k = 1 + (2 * i + 1) * total / (2 * rest);
        while (chosen.count(k) != 0 && k < total)
            ++k;
        while (chosen.count(k) != 0 && k > 1)
            --k;
        chosen.insert(k);
    }
    return std::vector<std::size_t>(chosen.begin(), chosen.end());
}

int RunFailureSweep(const Scenario& scenario, const SweepOptions& options, std::ostream& out)
{
    // Loaded once here (not run), each run's load finds the add-on and its
    // libraries in place: most of a short run's time went to loading them.
    // The add-on's own load and unload still run in every run.
    struct Preload {
        void* library;
        ~Preload()
        {
            if (library != nullptr)
                dlclose(library);
        }
    } preload{dlopen(options.addOnPath.c_str(), RTLD_NOW | RTLD_LOCAL)};
    const auto start = std::chrono::steady_clock::now();
    const RunResult reference = RunInChild(scenario, options, 0, true);
    const std::size_t total = reference.calls.size();
    std::map<std::string, std::size_t> perFunction;
    for (const Call& call : reference.calls)
        ++perFunction[call.function];
    out << "failure sweep of " << options.scenarioFile << ": " << total << " host calls of the add-on, "
        << perFunction.size() << " host functions\n";
    out.flush();
    if (!reference.problems.empty() || !reference.stopped.empty() || reference.status != 0) {
        out << "the run without failures is not clean:\n";
        PrintProblems(reference, out);
        if (!reference.stopped.empty())
            out << "  - the scenario stopped: " << reference.stopped;
        return 2;
    }

    const std::vector<std::size_t> points = SamplePoints(reference.calls, options.sample);
    if (points.size() == total)
        out << "every call fails in turn: " << total << " runs\n";
    else
        out << "a sample of " << points.size() << " calls fails in turn (first calls of functions, the rest "
            << "spread evenly over the run)\n";
    out.flush();

    std::size_t unclean = 0;
    std::size_t stopped = 0;
    std::size_t leftTiles = 0;
    std::map<pid_t, Child> running;
    auto finishOne = [&] {
        int status = 0;
        pid_t pid;
        while ((pid = wait(&status)) < 0 && errno == EINTR) {
        }
        auto it = running.find(pid);
        if (it == running.end())
            return;
        RunResult r = Collect(it->second, status);
        running.erase(it);
        if (!r.failed && r.failAt <= total) {
            // The run died before it said: the run without failures made the same calls up to this one.
            r.failed = reference.calls[r.failAt - 1];
            r.failedWhere = reference.where[r.failAt - 1];
        }
        if (!r.stopped.empty()) {
            ++stopped;
            out << Describe(r) << ": the scenario stopped: " << r.stopped;
        }
        if (!r.left.empty()) {
            ++leftTiles;
            PrintLeft(r, out);
        }
        if (!r.problems.empty()) {
            ++unclean;
            out << Describe(r) << ":\n";
            PrintProblems(r, out);
            out.flush();
        }
    };
    const unsigned jobs = std::max(1u, options.jobs);
    for (std::size_t point : points) {
        while (running.size() >= jobs)
            finishOne();
        Child child = Spawn(scenario, options, point, false);
        if (child.pid < 0) {
            out << "call " << point << ": cannot start a run: " << std::strerror(errno) << "\n";
            ++unclean;
            continue;
        }
        running.emplace(child.pid, child);
    }
    while (!running.empty())
        finishOne();

    out << "result: " << points.size() << " runs, " << unclean << " not clean";
    if (stopped != 0)
        out << "; " << stopped << " stopped the scenario early (an element it names was not made)";
    if (leftTiles != 0)
        out << "; " << leftTiles << " left a tile on the element a user's edit deleted";
    out << "; " << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count()
        << " s\n";
    return unclean == 0 ? 0 : 2;
}

int RunFailingCall(const Scenario& scenario, const SweepOptions& options, std::size_t failAt, bool json,
                   std::ostream& out, std::ostream& err)
{
    RunResult r = RunOnce(scenario, options, failAt, false, json, out);
    err << Describe(r) << (r.problems.empty() ? ": clean\n" : ":\n");
    PrintProblems(r, err);
    if (!r.stopped.empty())
        err << r.stopped;
    PrintLeft(r, err);
    return r.problems.empty() ? 0 : 2;
}

int ListCalls(const Scenario& scenario, const SweepOptions& options, std::ostream& out)
{
    NullBuffer nothing;
    std::ostream quiet(&nothing);
    const RunResult r = RunOnce(scenario, options, 0, true, false, quiet);
    for (std::size_t i = 0; i < r.calls.size(); ++i)
        out << i + 1 << "\t" << r.calls[i].function << "\t" << sim::CallFaults::FailureName(r.calls[i].failure)
            << "\t" << r.where[i] << "\n";
    PrintProblems(r, out);
    return r.problems.empty() ? 0 : 2;
}

}  // namespace scenario
