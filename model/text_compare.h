// Text order of the system locale, as KERNEL32 lstrcmpA gives it.
#pragma once

// Negative, zero or positive like lstrcmpA. On Windows this is lstrcmpA itself. Elsewhere it is
// a portable model of the default (word sort) order for the 7-bit characters that motion and
// chunk names use:
//  - primary: '-' and '\'' are skipped; then symbols in the order
//      space ! " # $ % & ( ) * , . / : ; ? @ [ \ ] ^ _ ` { | } ~ + < = >
//    then the digits, then the letters regardless of case (a A b B ...); bytes of 0x80 and
//    above after the letters, by value; control characters before the symbols, by value;
//  - a shorter text that is a prefix of the other (at the primary level) comes first;
//  - then case: at the first letter whose case differs, lower case comes first;
//  - then the skipped '-' and '\'': a text without one, or with it further on, comes first;
//    at the same place '\'' comes before '-'. Only identical texts are equal.
int CompareLocaleText(const char* a, const char* b);

// The portable model itself, in both builds (the Windows tests hold it against lstrcmpA).
int CompareLocaleTextPortable(const char* a, const char* b);
