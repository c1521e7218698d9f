// What changes in the project and when, inside the simulated host: the clock
// the undo history, the element change feed and the model caches share.
//
// Every write goes through a door that tells this module: the element store
// hands out elements for a change only through Elements::Change (it records
// the element as it was, for undo, and bumps the generations below), and the
// project hands out parts for a change only through Project::Part<T>().
#pragma once

#include "GSTypes.hpp"
#include "sim/Elements.hpp"

#include <typeindex>
#include <vector>

namespace sim::changes {

// Moves on with every change; never goes back, not on undo and not on reset.
UInt64 Tick();

// An element is about to change (null: it is new). Records it for the undo
// step being made, logs it for the change feed, and bumps the model
// generations of the stories it stands on now; those it stands on after the
// change are bumped before the next model generation is read.
// `modelled` false: only what no model reads changes (an observer or lock
// flag), so no model generation moves.
void ElementWillChange(const API_Guid& guid, StoredElement* element, bool modelled = true);
// An element was exchanged by undo or redo: `before` is what went, the store
// holds what came.
void ElementRestored(const API_Guid& guid, const StoredElement* before);
// A part was written, or exchanged by undo or redo (null: the part that is no
// longer there).
void PartChanged(std::type_index type, const ProjectPart* part);
// Moves on with every change of the part of that type.
UInt64 PartVersion(std::type_index type);
// The whole project was replaced.
void ProjectReplaced();

// The generation of what the models of the elements of `story` are built
// from: the walls, openings, slabs and other modelled elements of that story,
// and every project part that feeds models. Equal generations mean equal
// inputs; a model kept with its generation is valid while it holds.
UInt64 ModelGeneration(short story);

// The elements that may have changed what the models read of them (created,
// moved, deleted, restored) since the last call, each once, for an index that
// follows the project element by element. False when some were not kept
// (after a reset, a replaced project or too many): rebuild from the project.
bool TakeTouched(std::vector<API_Guid>& touched);

// Whether a change of an element of this type can change any model: tiles
// and other library objects never do (the modeller builds none for them; a
// model a test injects lives in the modeller's part).
bool FeedsModels(API_ElemTypeID type);

}  // namespace sim::changes
