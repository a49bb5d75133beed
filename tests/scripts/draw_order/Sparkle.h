// Declared here, defined in Draws.cc: a source of another name.
#pragma once

float SparkleSize();
