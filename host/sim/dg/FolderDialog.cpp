// The folder dialog and the file type managers it is set up with.
#include "DG.hpp"
#include "FileTypeManager.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Journal.hpp"
#include "sim/Sim.hpp"

#include <algorithm>
#include <deque>

namespace sim::Dialogs {
namespace {

struct FolderAnswer {
    std::optional<std::string> path;
    // Runs while the dialog counts as open, after its answer is taken and before the run is
    // logged.
    std::function<void()> whileOpen;
};

struct State {
    std::deque<FolderAnswer> answers;
    std::vector<FolderDialogRun> runs;
    std::vector<std::string> managers;  // names of the live file type managers
};

State& S()
{
    static State* state = new State;
    return *state;
}

const bool registered = [] {
    // Managers are the add-on's objects and outlive a reset.
    RegisterResetHook([] {
        S().answers.clear();
        S().runs.clear();
    });
    return true;
}();

}  // namespace

void QueueFolderChoice(const std::string& path, std::function<void()> whileOpen)
{
    S().answers.push_back(FolderAnswer{path, std::move(whileOpen)});
}

void QueueFolderCancel(std::function<void()> whileOpen)
{
    S().answers.push_back(FolderAnswer{std::nullopt, std::move(whileOpen)});
}

const std::vector<FolderDialogRun>& FolderDialogs() { return S().runs; }

std::size_t DiscardFolderAnswers()
{
    const std::size_t count = S().answers.size();
    S().answers.clear();
    return count;
}

namespace {

// Takes the next queued answer; with none queued, the default FolderAnswer has no path, so the
// dialog acts as cancelled and returns false.
bool RunFolderDialog(IO::Location& folder)
{
    FolderDialogRun run;
    GS::UniString start;
    // The start folder is logged only when the location converts to a path.
    if (folder.ToPath(&start) == NoError)
        run.startFolder = start.ToUtf8();
    // Copied before whileOpen runs, so managers made or destroyed inside it do not show in this
    // run.
    run.typeManagers = S().managers;

    FolderAnswer answer;
    run.answerQueued = !S().answers.empty();
    if (run.answerQueued) {
        answer = std::move(S().answers.front());
        S().answers.pop_front();
    }
    if (answer.whileOpen)
        answer.whileOpen();
    run.chosen = answer.path;
    S().runs.push_back(run);
    // On cancel the caller's location is left as it was.
    if (!answer.path)
        return false;
    folder = IO::Location(answer.path->c_str());
    return true;
}

void ManagerCreated(const std::string& name) { S().managers.push_back(name); }

// Removes only the first entry with this name, so of two managers with one name, destroying one
// leaves the other listed.
void ManagerDestroyed(const std::string& name)
{
    auto& managers = S().managers;
    auto it = std::find(managers.begin(), managers.end(), name);
    if (it != managers.end())
        managers.erase(it);
}

}  // namespace
}  // namespace sim::Dialogs

bool DG::FolderDialog::Invoke()
{
    sim::Enter("DG::FolderDialog::Invoke");
    sim::FrameworkFaults::MaybeThrow("DG::FolderDialog::Invoke");
    return sim::Dialogs::RunFolderDialog(folder);
}

// A null name is stored as empty.
FTM::FileTypeManager::FileTypeManager(const char* name) : name(name != nullptr ? name : "")
{
    sim::Dialogs::ManagerCreated(this->name.ToUtf8());
}

FTM::FileTypeManager::~FileTypeManager() { sim::Dialogs::ManagerDestroyed(name.ToUtf8()); }
