// Work spread over copies of this process: the level builder checks its levels side by side.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Levels {

// The processors this process may run on (as taskset leaves them), at least 1.
int UsableProcessors();

// Runs work(i) for every i below count on the given number of worker processes, forked from this
// one: each sees this process's memory as it stood at the fork, takes the next i when it is free
// and hands back the text work returns; nothing it changes comes back. With one worker, or one
// item, the work runs here. The texts come back in the order of i, so a work that depends on i
// alone gives the same results however many workers run. Throws std::runtime_error when a worker
// fails (the work's own exception is reported with its message).
std::vector<std::string> RunOnWorkers(int count, int workers, const std::function<std::string(int)>& work);

}  // namespace Levels
