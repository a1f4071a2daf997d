// Identifiers of the dialog tests' resource script.
#pragma once

#define IDD_MEASURE 101
#define IDD_MEASURE_EX 102
