#pragma once

// What the booking screens' sliders (values 0..100 in whole steps) stand for.
namespace core {

// Number of agents: 1 for 0-5, 2 for 6-10, ... 19 for 95-99, 20 only at 100.
constexpr int agentsOfSlider(int value) { return value * 19 / 100 + 1; }
// The slider's place for a number of agents: the lowest value that gives it.
constexpr int sliderOfAgents(int agents) { return ((agents - 1) * 100 + 18) / 19; }

// Duration in hours: 3 for 0-19, 4 for 20-39, ... 7 for 80-99, 8 only at 100.
constexpr int hoursOfSlider(int value) { return value / 20 + 3; }

}  // namespace core
