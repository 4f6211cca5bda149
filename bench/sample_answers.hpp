#pragma once

#include <string>

namespace bench {

// The body of a "getJobs" answer listing `jobs` jobs, as the backend sends
// it: {"result": [job..., {"servertime"}, [ids], [accepted ids]]}, each job a
// full ClientEvent record.
std::string jobsAnswer(int jobs);

}  // namespace bench
