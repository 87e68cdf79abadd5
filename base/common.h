// Shared constants and the number/text conversions used by every reader and writer of the
// program's own text files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "d3dx/d3dx8.h"

static const char* const BUILD_TAG = "(>^.^)> Zedrin - Eng";
static const char* const INI_FILE_NAME = "Kestrune.ini";
static const char* const SAVE_FILE_NAME = "savedata.dat";
static const float PROGRAM_VERSION = 2.21f;
static const int PROGRAM_VERSION_NUMBER = 221;  // the version as written to our own files

static const char* const CONTROLS_HELP_TEXT =
    " [Controls]\r\nMove\t:Left drag or Arrow keys\r\nRotate\t:Right drag or Ctrl+Arrow keys\r\n"
    "Zoom\t:Right+Left drag or Page Up/Down\r\nLight\t:Ctrl+Right drag or 2,4,6,8\r\n"
    "Right\t:F1 or D\r\nLeft\t:Shift+F1 or A\r\nTop\t:F2 or W\r\nBottom\t:Shift+F2 or Z\r\n"
    "Front\t:F3 or S\r\nBack\t:Shift+F3 or X\r\nReset\t:F4 or Space\r\nS.Shot\t:F11";

// Reflections through the planes of the model axes (mirrored mesh copies).
inline const D3DXMATRIX REFLECT_X(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
inline const D3DXMATRIX REFLECT_Y(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
inline const D3DXMATRIX REFLECT_Z(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);

// The modes of IntToString, FormatInt and AppendInt.
static const uint8_t INT_TEXT_SIGNED = 0;    // signed decimal
static const uint8_t INT_TEXT_UNSIGNED = 3;  // the same 32 bits as an unsigned decimal

std::string IntToString(int32_t value, uint8_t mode);

// The texts of IntToString and FloatToString written to `out` (no terminating zero), which
// holds INT_TEXT_CAPACITY or FLOAT_TEXT_CAPACITY characters; they return the length. The
// Append forms add the text to a string; none of them allocates for the usual numbers.
static const size_t INT_TEXT_CAPACITY = 11;  // "-2147483648"
// A sign, the 39 digits of the largest float, the point and up to 255 decimals.
static const size_t FLOAT_TEXT_CAPACITY = 1 + 39 + 1 + 255;
size_t FormatInt(int32_t value, uint8_t mode, char* out);
size_t FormatFloat(float value, uint8_t decimals, char* out);
void AppendInt(std::string& text, int32_t value, uint8_t mode);
void AppendFloat(std::string& text, float value, uint8_t decimals);

// Fixed notation with exactly `decimals` digits after the point, from the exact binary value
// (ties to even), identical on every C runtime. Non-finite values give "inf", "-inf" or "nan".
std::string FloatToString(float value, uint8_t decimals);

// Strict decimal reader. Without a "." the slot receives a signed 32-bit integer, with one the
// bits of a float; on bad text it receives the integer 0 and the result is false.
bool ParseNumber(const char* text, void* out);

// Convenience forms of ParseNumber for callers that know which form they expect.
bool ParseNumberInt(const char* text, int32_t& out);
float ParseSlotAsFloat(uint32_t slot);
