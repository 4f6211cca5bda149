#pragma once

#include "backend/result.hpp"
#include "core/session.hpp"

// What the start-up and the resume both read into the session.
namespace core {

// guard, exec and armed of the first orvikconfig record become the feature
// switches. The class is meant to hold one record; an answer with none (or
// a switch that is not true or false) keeps the switches as they were, so
// a backend without the record leaves every kind of agent bookable.
void readFeatureSwitches(Session& session, const backend::Result& result);

// The configuration parameters (`params` of the answer) replace app_config;
// an answer without them leaves an empty configuration.
void readConfigParams(Session& session, const backend::Result& result);

}  // namespace core
