#pragma once

#include <filesystem>
#include <string>

namespace art {

// Writes the page images of the terms ("gfx/terms1.jpg" to 25), the privacy
// policy ("gfx/privacy1.png" to 4), the cancellation policy
// ("gfx/cancel1.png") and the insurance notice ("gfx/insurance.png").
bool writePolicyPages(const std::filesystem::path& resources, std::string& error);

}  // namespace art
