#pragma once

#include <optional>
#include <string>

#include "app/compile.h"
#include "model/build_context.h"

namespace scenario {

/// `compile --documents`: after a build whose status is 0, the three driver
/// documents made from the sources (`train_source` is the train source's
/// text as it was before the build, for the author's fields) are written
/// like the scenario files and added to `outcome.written`; a failed write is
/// the context's `file_error`. A build with a status, or documents that
/// cannot be made, leave the documents in the folder untouched and add a
/// warning that says why to the context's findings. A line before
/// "[generale]" that reads like an author's field of no known name adds a
/// warning of its own. True when the three documents were written.
bool write_driver_papers(BuildContext& context, CompileOutcome& outcome,
                         const std::optional<std::string>& train_source);

}  // namespace scenario
