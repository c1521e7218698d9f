/*
 * Builds the scenario's project, starts the add-on through a host session, then runs the steps as
 * groups of one command and the answers that follow it, printing one block per command through a
 * text or JSON writer. The answers run before their command. After the command, the printer
 * collects what changed, and answer types that kept leftovers report them. A ScenarioError from
 * any step stops the loop with status 1, but shutdown, the report of host failures that never
 * fired and the writer's Finish still happen. Status 2 is returned only when the run did not stop
 * and the add-on let exceptions escape.
 */
#include "scenario/Runner.hpp"

#include "loader/HostSession.hpp"
#include "scenario/ErrorNames.hpp"
#include "scenario/Printer.hpp"
#include "sim/AddOn.hpp"
#include "sim/Journal.hpp"

#include <set>

namespace scenario {
namespace {

// The answers that follow the command at `index`.
std::size_t EndOfAnswers(const std::vector<Step>& steps, std::size_t index)
{
    // Starts just past the command and stops at the first step that is not an answer. For example,
    // with command, answer, answer, command, EndOfAnswers(steps, 0) is 3.
    std::size_t end = index + 1;
    while (end < steps.size() && steps[end].type->kind == ActionKind::Answer)
        ++end;
    return end;
}

void Describe(Block& block, const Step& step, int number)
{
    // `number` counts commands only, from 1, so it can differ from the step's position in the
    // file.
    block.headline = "action " + std::to_string(number) + ", line " + std::to_string(step.line) + ": " +
                     Shorten(step.headline, 200) + (step.note.empty() ? std::string() : "  -- " + Shorten(step.note));
    block.fields.Set("action", number);
    block.fields.Set("line", step.line);
    block.fields.Set("do", step.type->name);
    block.fields.Set("given", step.given);
    if (!step.note.empty())
        block.fields.Set("note", step.note);
}

// The host failures a scenario asked for (hostFails) that never came: a
// test of a refusal that ran without the failure it was written for. A
// report, not an error: the exit status stays.
void ReportUnfired(Block& block)
{
    // When every asked-for failure fired, the block gets no event at all.
    const std::vector<sim::Faults::Pending> unfired = sim::Faults::Unfired();
    if (unfired.empty())
        return;
    Event& e = block.Add("host failures that never came");
    e.Line("host failures that never came: " + std::to_string(unfired.size()));
    Node list = Node::List();
    for (const sim::Faults::Pending& p : unfired) {
        Node& item = list.Append(Node::Object());
        item.Set("asked", p.origin);
        item.Set("function", p.function);
        item.Set("error", ErrorName(p.err));
        item.Set("callsToGo", p.callsToGo);
        e.Line(p.origin + ": " + Quote(p.function) + " with " + ErrorName(p.err) + ", " +
                   std::to_string(p.callsToGo) + (p.callsToGo == 1 ? " call" : " calls") + " still to come",
               1);
    }
    e.data.Set("failures", std::move(list));
}

}  // namespace

int RunScenario(const Scenario& scenario, const RunOptions& options, std::ostream& out, std::ostream& err)
{
    Names names;
    BuildProject(scenario.project, names);
    RunWatcher none;
    // A watcher with empty hooks stands in when none is given, so the hooks below are called
    // without null checks.
    RunWatcher& watcher = options.watcher != nullptr ? *options.watcher : none;
    std::string error;
    Printer printer(scenario.project, names);
    watcher.BeforeStartUp(printer);
    // BeforeStartUp has already run at this point. If the start fails, only Stopped and Finish are
    // written, with no start-up block, and the scenario file is not named because the error is
    // about the add-on path.
    std::unique_ptr<HostSession> session = HostSession::Start(options.addOnPath, &error);
    std::unique_ptr<Writer> writer = options.json ? MakeJsonWriter(out) : MakeTextWriter(out);
    if (!session) {
        const RunError stop{options.addOnPath, 0, {}, error};
        err << "plivet_host: " << Located(stop) << "\n";
        writer->Stopped(stop);
        writer->Finish();
        return 1;
    }
    {
        Block block;
        printer.StartUp(block, session->AddOn());
        writer->StartUp(block);
    }

    int status = 0;
    int number = 0;
    const auto& steps = scenario.steps;
    // The loop ends after the first failing command's block is written. `i` jumps to `end`, so
    // answers are never run as commands.
    for (std::size_t i = 0; i < steps.size() && status == 0;) {
        const Step& command = steps[i];
        const std::size_t end = EndOfAnswers(steps, i);
        Block block;
        Describe(block, command, ++number);
        watcher.BeforeCommand(command, number);
        try {
            // A set, so each answer type's leftovers are asked for once per command, however many
            // of its answers the command had.
            std::set<const ActionType*> answered;
            // Answers are queued first, so they are in place when the command asks for them.
            for (std::size_t a = i + 1; a < end; ++a) {
                Event& e = block.Add("answer");
                e.data.Set("line", steps[a].line);
                e.data.Set("do", steps[a].type->name);
                e.data.Set("given", steps[a].given);
                if (!steps[a].note.empty())
                    e.data.Set("note", steps[a].note);
                e.Line("answer, line " + std::to_string(steps[a].line) + ": " + Shorten(steps[a].headline, 200) +
                       (steps[a].note.empty() ? std::string() : "  -- " + Shorten(steps[a].note)));
                RunContext context{*session, names, printer, block, steps[a].line};
                steps[a].run(context);
                answered.insert(steps[a].type);
            }
            RunContext context{*session, names, printer, block, command.line};
            command.run(context);
            // Collect also runs in the catch below, so what the host saw before a stop is still
            // printed.
            printer.Collect(block, command.type->changesProject);
            for (const ActionType* type : answered) {
                // An answer type without discardUnused counts as having no leftovers.
                const std::size_t unused = type->discardUnused ? type->discardUnused() : 0;
                if (unused == 0)
                    continue;
                Event& e = block.Add("unused answers");
                e.data.Set("do", type->name);
                e.data.Set("count", static_cast<unsigned long>(unused));
                e.Line("unused answers: " + std::to_string(unused) + " \"" + type->name + "\"");
            }
        } catch (const ScenarioError& e) {
            printer.Collect(block, command.type->changesProject);
            err << "plivet_host: " << Located(options.scenarioFile, e) << "\n";
            writer->Stopped(RunError{options.scenarioFile, e.line, e.member, e.what()});
            status = 1;
        }
        // AfterCommand and the block's output also follow a failed command.
        watcher.AfterCommand(command, number);
        writer->Action(block);
        i = end;
    }

    // Shutdown runs whether or not the loop stopped.
    watcher.BeforeShutDown();
    session->ShutDown();
    watcher.AfterShutDown();
    {
        Block block;
        printer.ShutDown(block, session->AddOn());
        ReportUnfired(block);
        writer->ShutDown(block);
    }
    writer->Finish();
    // The escapes are read before the session is released. A stop (1) outranks escaped exceptions
    // (2).
    const bool escaped = !sim::AddOn::Escapes().empty();
    session.reset();
    return status != 0 ? status : escaped ? 2 : 0;
}

}  // namespace scenario
