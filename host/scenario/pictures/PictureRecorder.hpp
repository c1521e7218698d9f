// Takes the pictures of a run (plivet_host --svg): watches the tile commands'
// clicks as they happen, and after the add-on's shut-down draws the project
// as it is then.
//
// A tile command asks for one click per selected wall, in selection order, so
// the k-th click of a command goes to the k-th wall selected when it began,
// and onto the plan of that wall's story; a click beyond the selected walls
// goes onto the plan of the active story.
#pragma once

#include "scenario/Runner.hpp"
#include "scenario/pictures/Scene.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace scenario::pictures {

class PictureRecorder : public RunWatcher {
public:
    PictureRecorder(const ProjectDescription& project, std::string directory);

    void BeforeStartUp(Printer& printer) override;
    void BeforeCommand(const Step& step, int number) override;
    void AfterCommand(const Step& step, int number) override;
    void AfterShutDown() override;

    // Why the pictures could not be written; empty when they were (or the
    // run never reached its end).
    const std::string& Error() const { return error; }

private:
    const ProjectDescription& project;
    std::string directory;
    Printer* printer = nullptr;
    std::size_t inputsBefore = 0;
    std::vector<API_Guid> selectedWalls;
    std::vector<Click> clicks;
    std::string error;
};

}  // namespace scenario::pictures
