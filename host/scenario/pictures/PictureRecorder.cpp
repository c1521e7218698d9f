/*
 * A run watcher that records where the tile commands clicked and draws the pictures at the end.
 * BeforeStartUp keeps the Printer. BeforeCommand notes how many point inputs exist so far and
 * which selected elements are walls. AfterCommand turns each new click into a Click with a number
 * that runs through the whole run. AfterShutDown reads the scene with those clicks and writes the
 * pictures.
 */
#include "scenario/pictures/PictureRecorder.hpp"

#include "scenario/Printer.hpp"
#include "scenario/pictures/Pictures.hpp"
#include "sim/Interface.hpp"
#include "sim/Selection.hpp"
#include "sim/Stories.hpp"

namespace scenario::pictures {

PictureRecorder::PictureRecorder(const ProjectDescription& project, std::string directory)
    : project(project), directory(std::move(directory))
{
}

void PictureRecorder::BeforeStartUp(Printer& p) { printer = &p; }

void PictureRecorder::BeforeCommand(const Step&, int)
{
    inputsBefore = sim::Interface::PointInputs().size();
    selectedWalls.clear();
    for (const API_Neig& item : sim::Selection::Items()) {
        const sim::StoredElement* e = sim::Elements::Find(item.guid);
        if (e != nullptr && sim::Elements::TypeOf(e->record) == API_WallID)
            selectedWalls.push_back(item.guid);
    }
}

void PictureRecorder::AfterCommand(const Step&, int number)
{
    const auto& inputs = sim::Interface::PointInputs();
    // Only inputs made since this command began count. An input without a click is skipped, but it
    // still uses up its place in `asked`.
    for (std::size_t k = inputsBefore; k < inputs.size(); ++k) {
        if (!inputs[k].click)
            continue;
        Click click;
        click.at = {inputs[k].click->x, inputs[k].click->y};
        click.number = int(clicks.size()) + 1;
        click.note = "click " + std::to_string(click.number) + ", action " + std::to_string(number);
        const std::size_t asked = k - inputsBefore;
        const sim::StoredElement* wall =
            asked < selectedWalls.size() ? sim::Elements::FindAny(selectedWalls[asked]) : nullptr;
        // Without a matching wall, or without a Printer, the click goes to the active story and
        // its note names no wall.
        if (wall != nullptr && printer != nullptr) {
            click.story = wall->record.header.floorInd;
            click.note += ", for wall " + printer->NameOf(selectedWalls[asked]);
        } else {
            click.story = sim::Stories::Active();
        }
        clicks.push_back(std::move(click));
    }
    inputsBefore = inputs.size();
}

void PictureRecorder::AfterShutDown()
{
    // If BeforeStartUp never ran, nothing is drawn and Error() stays empty.
    if (printer == nullptr)
        return;
    Printer& names = *printer;
    const Scene scene = ReadScene([&names](const API_Guid& guid) { return names.NameOf(guid); },
                                  [this](short story) { return project.StoryName(story); }, clicks);
    WritePictures(scene, directory, &error);
}

}  // namespace scenario::pictures
