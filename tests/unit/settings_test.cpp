/*
 * Unit tests that fix how program settings are parsed from INI text, held in a CSETTINGS_STATE and
 * saved again. The tests start from text in a CINI_TEXT_STORE; the file-level ones mostly load it
 * with ReadSettings, change the state as a run would, call WriteSettingsOnExit and compare the
 * stored text. Reading must leave the store untouched, while saving compares the state with what
 * the store holds at that moment, so the order of those steps matters. Folder settings take
 * another path: their own setters write them at once, and the exit save of a default run adds no
 * folder keys. The registry search is passed in as a callable, so tests can supply its answer and
 * count its calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/settings.h"
#include "res/resource_ids.h"

namespace {

// The fallback text differs from every value stored in these tests, so an absent key can be told
// from a key that is present but empty.
std::string Key(CINI_TEXT_STORE& store, const char* section, const char* key) {
  return store.GetString(section, key, "<missing>");
}

// Text that is present but not numeric gives 0, and just the empty value gives the default.
// Overflow keeps the low 32 bits: 99999999999 - 23 * 4294967296 = 1215752191.
TEST(SettingsIntReading, ProfileRules) {
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"", 77},  // empty value: the default
      {"12", 12},
      {"-5000", -5000},
      {"-10000", -10000},
      {"+7", 7},
      {"  9", 9},
      {"12abc", 12},  // leading digits only
      {"abc", 0},
      {"-", 0},
      {"-0", 0},
      {"4290822272", static_cast<int32_t>(0xFFC0C080u)},  // unsigned above 2^31 keeps its bits
      {"4294967295", -1},
      {"4294967296", 0},  // wraps modulo 2^32
      {"99999999999", static_cast<int32_t>(99999999999ULL & 0xFFFFFFFFu)},
      {"0x10", 0},  // decimal only
      {"1 2", 1},
  };
  // The default of 77 is no other row's expected result, so a wrong fall back to it shows up as a
  // failure.
  for (const Case& c : cases) EXPECT_EQ(ProfileTextToInt(c.text, 77), c.expected) << c.text;
}

// Section and key names match without regard to case, blanks around a name and value are trimmed,
// and when a section name occurs twice the first one is used. The CRLF line ends are part of the
// expected text.
TEST(SettingsTextStore, ProfileDocumentRules) {
  CINI_TEXT_STORE store(
      "; comment\r\n[General]\r\n  FFXIPath = C:\\Game\\ \r\nQuoted=\"a b\"\r\nEmpty=\r\n"
      "[Other]\r\nkeep=me\r\n[GENERAL]\r\nFFXIPath=second section ignored\r\n");
  EXPECT_EQ(Key(store, "GENERAL", "FFXIpath"), "C:\\Game\\");
  // The quotes are removed only in the returned value; the stored line still has them in the full
  // text compared below.
  EXPECT_EQ(Key(store, "general", "quoted"), "a b");
  EXPECT_EQ(Key(store, "GENERAL", "Empty"), "");
  EXPECT_EQ(Key(store, "GENERAL", "keep"), "<missing>");
  // An empty value counts as present for GetString but as absent for GetInt, which returns the
  // caller's default.
  EXPECT_EQ(store.GetInt("GENERAL", "Empty", 5), 5);
  EXPECT_EQ(store.GetInt("NOSECTION", "x", -3), -3);

  store.WriteString("GENERAL", "fps", "60");         // new key after the section's last key
  store.WriteString("general", "ffxipath", "D:\\");  // replaced in place
  store.WriteString("NEW", "a", "1");                // new section at the end
  // A replaced line takes the caller's spelling of the key and loses its old indent and blanks.
  // Comments, other sections and the ignored duplicate section stay as they were.
  EXPECT_EQ(store.Text(),
            "; comment\r\n[General]\r\nffxipath=D:\\\r\nQuoted=\"a b\"\r\nEmpty=\r\nfps=60\r\n"
            "[Other]\r\nkeep=me\r\n[GENERAL]\r\nFFXIPath=second section ignored\r\n"
            "[NEW]\r\na=1\r\n");
}

// The text is compared whole, so it also fixes the order in which the exit save writes its keys:
// the store puts a new key after the last one of its section. Lights are in tenths, so 8 stands
// for 0.8, and the radio groups hold the index of the checked item, so ScreenShot=2 is JPG.
const char* const DEFAULT_RUN_FILE =
    "[GENERAL]\r\nVersion=221\r\nMainWindow_X=128\r\nMainWindow_Y=128\r\nMainWindow_Width=1024\r\n"
    "MainWindow_Height=768\r\nfps=30\r\nScreenColor=4290822272\r\n"
    "CustomColor0=0\r\nCustomColor1=0\r\nCustomColor2=0\r\nCustomColor3=0\r\nCustomColor4=0\r\n"
    "CustomColor5=0\r\nCustomColor6=0\r\nCustomColor7=0\r\nCustomColor8=0\r\nCustomColor9=0\r\n"
    "CustomColor10=0\r\nCustomColor11=0\r\nCustomColor12=0\r\nCustomColor13=0\r\n"
    "CustomColor14=0\r\nCustomColor15=0\r\n"
    "[MENU]\r\nLight=1\r\nWireFrame=0\r\nAxis=0\r\nTexBright=0\r\nShowFileName=0\r\n"
    "MotionFileName=0\r\nListWidth=1\r\nNotUseDirectInput=0\r\nScreenShot=2\r\nJPGQuality=85\r\n"
    "MQOSize=1\r\n"
    "[CONTROL]\r\nNPC=1\r\nCharacter=17\r\nCharacter2=1\r\nFace=0\r\nHead=0\r\nBody=0\r\n"
    "Hand=0\r\nLeg=0\r\nFoot=0\r\nRWeapon=0\r\nLWeapon=0\r\nRange=0\r\nMotionSpeed=5\r\n"
    "[CONFIG]\r\nMouseRollSpd=10\r\nMouseMoveSpd=10\r\nMouseZoomSpd=10\r\nMouseLightSpd=10\r\n"
    "KeyRollSpd=10\r\nKeyMoveSpd=10\r\nKeyZoomSpd=10\r\nKeyLightSpd=10\r\n"
    "LightDiffuseR=8\r\nLightDiffuseG=8\r\nLightDiffuseB=8\r\nLightDiffuseA=8\r\n"
    "LightAmbientR=5\r\nLightAmbientG=5\r\nLightAmbientB=5\r\nLightAmbientA=5\r\n"
    "LightSpecularR=20\r\nLightSpecularG=20\r\nLightSpecularB=20\r\nLightSpecularA=20\r\n";

TEST(SettingsFile, DefaultRunWritesExactlyTheDefaults) {
  CINI_TEXT_STORE store;  // no file
  CSETTINGS_STATE state;
  // These stale values must be overwritten by the defaults. The speed and the row are checked
  // through MouseLightSpd=10 and Character=17 in the saved text.
  state.speeds[3] = 99;  // everything comes from the reads, not from the record's initialisers
  state.menuChecked[MENU_FLAG_AXIS] = true;
  state.npcRow = 3;
  ReadSettings(store, state, [] { return std::string(); });  // no registry key
  // A default used for an absent key must not be stored as a side effect of reading it.
  EXPECT_TRUE(store.WriteLog().empty()) << "reading writes nothing";

  EXPECT_EQ(state.windowX, -10000);
  EXPECT_EQ(state.windowY, -10000);
  EXPECT_EQ(state.gameFolder, "");
  // The flag records that a search was made, not that it succeeded: here the search returned an
  // empty folder.
  EXPECT_TRUE(state.gameFolderSearched);
  EXPECT_EQ(state.originalDatFolder, "ROM\\");
  EXPECT_TRUE(state.IsMenuChecked(IDM_LIGHTING));
  EXPECT_TRUE(state.IsMenuChecked(IDM_LIST_WIDTH));
  EXPECT_TRUE(state.IsMenuChecked(IDM_SHOT_JPG));
  EXPECT_TRUE(state.IsMenuChecked(IDM_MQO_MEDIUM));
  EXPECT_FALSE(state.IsMenuChecked(IDM_AXIS));
  EXPECT_EQ(state.lightColors[0], 0.8f);
  EXPECT_EQ(state.lightColors[4], 0.5f);
  EXPECT_EQ(state.lightColors[8], 2.0f);

  // The window was centred on a 1280 x 1024 desktop.
  state.windowX = 128;
  // Both coordinates come to 128: (1280 - 1024) / 2 and (1024 - 768) / 2. They replace the -10000
  // that reading gives for an absent position.
  state.windowY = 128;
  WriteSettingsOnExit(store, state);
  // The store has no window size yet, and the position is still written as it is, so an absent
  // size compares equal to the default 1024 x 768.
  EXPECT_EQ(store.Text(), DEFAULT_RUN_FILE);
  EXPECT_EQ(Key(store, "GENERAL", "FFXIPath"), "<missing>");
  EXPECT_EQ(Key(store, "GENERAL", "OriginalDatPath"), "<missing>");
}

// Mixes ordinary values with ones outside their range, to show which are wrapped, limited or
// passed through. Keys and sections the program does not know must survive the save.
TEST(SettingsFile, NonDefaultRoundTrip) {
  CINI_TEXT_STORE store(
      "[GENERAL]\r\nMainWindow_X=50\r\nMainWindow_Y=-20\r\nMainWindow_Width=800\r\n"
      "MainWindow_Height=600\r\nfps=45\r\nScreenColor=16777215\r\nCustomColor3=4294967295\r\n"
      "Unknown=kept\r\n"
      "[MENU]\r\nLight=0\r\nWireFrame=3\r\nAxis=1\r\nScreenShot=5\r\nJPGQuality=300\r\nMQOSize="
      "0\r\n"
      "[CONTROL]\r\nNPC=0\r\nCharacter=400\r\nCharacter2=-2\r\nRange=12\r\nMotionSpeed=99\r\n"
      "[CONFIG]\r\nMouseRollSpd=266\r\nKeyLightSpd=0\r\nLightDiffuseR=7\r\nLightAmbientA=-1\r\n"
      "[Plugin]\r\nwhatever=1\r\n");
  CSETTINGS_STATE state;
  ReadSettings(store, state);

  EXPECT_EQ(state.windowWidth, 800);
  EXPECT_EQ(state.windowY, -20);
  EXPECT_EQ(state.frameRate, 45);
  EXPECT_EQ(state.screenColor, 0x00FFFFFFu);
  EXPECT_EQ(state.customColors[3], 0xFFFFFFFFu);
  EXPECT_FALSE(state.IsMenuChecked(IDM_LIGHTING));
  EXPECT_TRUE(state.IsMenuChecked(IDM_WIREFRAME));
  // ScreenShot=5 names none of the three items, so the whole group is left unchecked instead of
  // falling back to the default JPG.
  EXPECT_FALSE(state.IsMenuChecked(IDM_SHOT_CLIPBOARD));
  EXPECT_FALSE(state.IsMenuChecked(IDM_SHOT_BMP));
  EXPECT_FALSE(state.IsMenuChecked(IDM_SHOT_JPG));
  EXPECT_TRUE(state.IsMenuChecked(IDM_MQO_LARGE));
  // Only the low byte is kept: 300 - 256 = 44.
  EXPECT_EQ(state.jpegQuality, 44);
  EXPECT_FALSE(state.npcMode);
  // Row numbers are not limited on reading; 400 and -2 pass through and are saved unchanged.
  EXPECT_EQ(state.npcRow, 400);
  EXPECT_EQ(state.pcRow, -2);
  EXPECT_EQ(state.partRows[8], 12);
  // 99 would fit in a byte, so this is an upper limit of 10 and not wrapping.
  EXPECT_EQ(state.motionSpeed, 10);
  EXPECT_EQ(state.speeds[0], 10);
  EXPECT_EQ(state.speeds[7], 0);
  EXPECT_EQ(state.lightColors[0], 0.7f);
  // -1 is read as 4294967295 and divided by ten. On saving, the tenths no longer fit a signed
  // 32-bit number, so 2147483647 is written below.
  EXPECT_EQ(state.lightColors[7], 429496729.5f);  // a negative value taken as unsigned

  WriteSettingsOnExit(store, state);
  // Values are saved in their normalised form, not as first read: WireFrame=3 comes back as 1 and
  // JPGQuality=300 as 44.
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } expected[] = {
      {"GENERAL", "MainWindow_X", "50"},
      {"GENERAL", "MainWindow_Y", "-20"},
      {"GENERAL", "fps", "45"},
      {"GENERAL", "ScreenColor", "16777215"},
      {"GENERAL", "CustomColor3", "4294967295"},
      {"GENERAL", "Unknown", "kept"},
      {"MENU", "Light", "0"},
      {"MENU", "WireFrame", "1"},
      {"MENU", "ScreenShot", "5"},
      {"MENU", "JPGQuality", "44"},
      {"MENU", "MQOSize", "0"},
      {"CONTROL", "NPC", "0"},
      {"CONTROL", "Character", "400"},
      {"CONTROL", "Character2", "-2"},
      {"CONTROL", "MotionSpeed", "10"},
      {"CONFIG", "MouseRollSpd", "10"},
      {"CONFIG", "KeyLightSpd", "0"},
      {"CONFIG", "LightDiffuseR", "7"},
      {"CONFIG", "LightAmbientA", "2147483647"},
      {"Plugin", "whatever", "1"},
  };
  for (const auto& e : expected) EXPECT_EQ(Key(store, e.section, e.key), e.value) << e.key;
  // The kept value 5 could also come from rewriting it, so the log, whose entries are section/key,
  // proves that a group with no checked item is not written at all.
  for (const std::string& k : store.WriteLog()) EXPECT_NE(k, "MENU/ScreenShot");

  // The next run reads back what was written.
  CSETTINGS_STATE again;
  ReadSettings(store, again);
  EXPECT_EQ(again.jpegQuality, 44);
  EXPECT_EQ(again.motionSpeed, 10);
  EXPECT_EQ(again.lightColors[0], 0.7f);
  EXPECT_FALSE(again.IsMenuChecked(IDM_SHOT_JPG));
}

// Each axis is judged alone: if the width in the store differs from the application's width at
// exit, X is saved as -5000, and the height decides Y in the same way. The comparison has to come
// before the new size is stored, since afterwards the two would always match.
TEST(SettingsFile, PositionWrittenAsCentreMarkWhenSizeChanged) {
  struct Case {
    const char* name;
    const char* fileWidthDuringRun;  // null: unchanged on disk
    int32_t appWidth, appHeight;     // the application's size at shutdown
    const char* x;
    const char* y;
  } cases[] = {
      {"unchanged", nullptr, 1024, 768, "300", "200"},
      {"width changed on disk", "1100", 1024, 768, "-5000", "200"},
      {"height changed in the dialog", nullptr, 1024, 600, "300", "-5000"},
      {"both changed in the dialog", nullptr, 800, 600, "-5000", "-5000"},
  };
  for (const Case& c : cases) {
    CINI_TEXT_STORE store("[GENERAL]\r\nMainWindow_Width=1024\r\nMainWindow_Height=768\r\n");
    CSETTINGS_STATE state;
    ReadSettings(store, state);
    // Changes the store behind the state's back, after the read. The second row then has 1100
    // stored against 1024 in the application, so X gets the mark although the application never
    // changed its size.
    if (c.fileWidthDuringRun)
      store.WriteString("GENERAL", "MainWindow_Width", c.fileWidthDuringRun);
    // Set after the read, which would otherwise replace them with the default for an absent
    // position.
    state.windowX = 300;
    state.windowY = 200;
    state.windowWidth = c.appWidth;
    state.windowHeight = c.appHeight;
    WriteSettingsOnExit(store, state);
    EXPECT_EQ(Key(store, "GENERAL", "MainWindow_X"), c.x) << c.name;
    EXPECT_EQ(Key(store, "GENERAL", "MainWindow_Y"), c.y) << c.name;
    // The application's size wins over a width changed in the store during the run.
    EXPECT_EQ(store.GetInt("GENERAL", "MainWindow_Width", 0), c.appWidth) << c.name;
    EXPECT_EQ(store.GetInt("GENERAL", "MainWindow_Height", 0), c.appHeight) << c.name;
  }
}

TEST(SettingsFile, GameAndOriginalDatFolders) {
  struct Case {
    const char* name;
    const char* file;
    bool searched;
    const char* game;
    const char* originalDat;
  } cases[] = {
      {"missing", "", true, "C:\\PlayOnline\\FFXI\\", "C:\\PlayOnline\\FFXI\\ROM\\"},
      {"none", "[GENERAL]\r\nFFXIPath=none\r\nOriginalDatPath=none\r\n", true,
       "C:\\PlayOnline\\FFXI\\", "C:\\PlayOnline\\FFXI\\ROM\\"},
      {"empty", "[GENERAL]\r\nFFXIPath=\r\nOriginalDatPath=\r\n", true, "C:\\PlayOnline\\FFXI\\",
       "C:\\PlayOnline\\FFXI\\ROM\\"},
      {"explicit, not checked",
       "[GENERAL]\r\nFFXIPath=Z:\\nowhere\r\nOriginalDatPath=O:\\dat\\\r\n", false, "Z:\\nowhere",
       "O:\\dat\\"},
      {"case of the key name", "[general]\r\nffxipath=E:\\G\\\r\n", false, "E:\\G\\",
       "E:\\G\\ROM\\"},
      {"the word is case-sensitive", "[GENERAL]\r\nFFXIPath=None\r\n", false, "None", "NoneROM\\"},
  };
  for (const Case& c : cases) {
    CINI_TEXT_STORE store(c.file);
    CSETTINGS_STATE state;
    int searches = 0;
    ReadSettings(store, state, [&] {
      ++searches;
      return std::string("C:\\PlayOnline\\FFXI\\");
    });
    EXPECT_EQ(state.gameFolderSearched, c.searched) << c.name;
    // Exactly one search even when both folders need a value, because the original-DAT folder is
    // built from the game folder already found.
    EXPECT_EQ(searches, c.searched ? 1 : 0) << c.name;
    EXPECT_EQ(state.gameFolder, c.game) << c.name;
    EXPECT_EQ(state.originalDatFolder, c.originalDat) << c.name;
  }

  // A text value is cut to 32767 characters.
  CINI_TEXT_STORE longStore("[GENERAL]\r\nFFXIPath=" + std::string(40000, 'a') + "\r\n");
  CSETTINGS_STATE state;
  ReadSettings(longStore, state);
  EXPECT_EQ(state.gameFolder.size(), 32767u);
}

// The setters return the folder to use for this run and store the cleaned text. The two differ
// when the game folder is empty: the registry result is returned, but the key stays empty, so the
// next read searches again.
TEST(SettingsFile, FolderSetters) {
  CINI_TEXT_STORE store("[MENU]\r\nLight=1\r\n");
  auto registry = [] { return std::string("C:\\PlayOnline\\"); };
  // Control characters are dropped from the folder and from the key: nothing is injected.
  EXPECT_EQ(SetGameFolderSetting(store, "C:\\Game\r\n[MENU]\r\nLight=0\r\n\\", registry),
            "C:\\Game[MENU]Light=0\\");
  // The lead bytes and some trail bytes are 0x80 or above and are negative where char is signed,
  // so a plain "less than 0x20" test on char would drop them along with the tab.
  const std::string sjis("D:\\\x83\x51\x81\x5B\x83\x80\t\\");
  EXPECT_EQ(SetOriginalDatFolderSetting(store, sjis), "D:\\\x83\x51\x81\x5B\x83\x80\\");
  // The default 7 differs from the stored 1, so this shows that the Light key is still there and
  // unchanged.
  EXPECT_EQ(store.GetInt("MENU", "Light", 7), 1);
  EXPECT_EQ(Key(store, "GENERAL", "FFXIPath"), "C:\\Game[MENU]Light=0\\");
  // Shift-JIS bytes are kept; only control characters go.
  EXPECT_EQ(Key(store, "GENERAL", "OriginalDatPath"), "D:\\\x83\x51\x81\x5B\x83\x80\\");
  // The length of 5 is needed because the text holds a zero byte, and the literal is split because
  // "\x7fc" would be read as one hex escape. Zero and 0x7F both count as control characters.
  EXPECT_EQ(CleanFolderText(std::string("a\0b\x7f"
                                        "c",
                                        5)),
            "abc");

  // An empty game folder searches the registry and stores the empty text; "none" is a folder
  // for this run. The original-DAT folder is taken as given, empty or "none" included.
  EXPECT_EQ(SetGameFolderSetting(store, "", registry), "C:\\PlayOnline\\");
  EXPECT_EQ(Key(store, "GENERAL", "FFXIPath"), "");
  // Cleaning comes before the test for empty: line ends alone leave nothing, so this also
  // searches.
  EXPECT_EQ(SetGameFolderSetting(store, "\r\n", registry), "C:\\PlayOnline\\");
  EXPECT_EQ(SetGameFolderSetting(store, "none", registry), "none");
  EXPECT_EQ(SetOriginalDatFolderSetting(store, ""), "");
  EXPECT_EQ(Key(store, "GENERAL", "OriginalDatPath"), "");
  EXPECT_EQ(SetOriginalDatFolderSetting(store, "none"), "none");
  EXPECT_EQ(store.WriteLog().size(), 7u);  // one write per call
}

// The lowest checked index wins, so {false, true, true} saves 1. With nothing checked the key
// keeps its text, even one that is not a number.
TEST(SettingsFile, RadioGroupsWriteTheFirstCheckedItemOrNothing) {
  struct Case {
    bool shot[3];
    const char* expected;
  } cases[] = {
      {{true, false, false}, "0"},
      {{false, true, false}, "1"},
      {{false, true, true}, "1"},
      {{false, false, false}, "old"},
  };
  for (const Case& c : cases) {
    CINI_TEXT_STORE store("[MENU]\r\nScreenShot=old\r\nMQOSize=old\r\n");
    CSETTINGS_STATE state;
    // Both groups get the same pattern, so one expected value serves for the two keys.
    for (int i = 0; i < 3; ++i) state.screenshotChecked[i] = state.mqoSizeChecked[i] = c.shot[i];
    WriteSettingsOnExit(store, state);
    EXPECT_EQ(Key(store, "MENU", "ScreenShot"), c.expected);
    EXPECT_EQ(Key(store, "MENU", "MQOSize"), c.expected);
  }
}

// The value is cut to its low byte first and then limited to 1..120. So 256 becomes 0 and then 1,
// where limiting first would give 120; 286 - 256 and -226 + 256 both give 30.
TEST(SettingsFile, FrameRateKeepsItsRange) {
  struct Case {
    const char* text;
    uint8_t rate;
  } cases[] = {{"45", 45}, {"0", 1}, {"256", 1}, {"121", 120}, {"286", 30}, {"-226", 30}};
  for (const Case& c : cases) {
    CINI_TEXT_STORE store(std::string("[GENERAL]\r\nfps=") + c.text + "\r\n");
    CSETTINGS_STATE state;
    ReadSettings(store, state);
    EXPECT_EQ(state.frameRate, c.rate) << c.text;
  }
}

// Settings hold light components as whole tenths. The floats are compared exactly, so reading must
// give the very float that the literal stands for.
TEST(SettingsLight, TenthsBothWays) {
  const struct {
    int32_t tenths;
    float value;
  } reads[] = {{7, 0.7f},  {9, 0.9f}, {13, 1.3f}, {14, 1.4f},        {18, 1.8f},
               {19, 1.9f}, {0, 0.0f}, {20, 2.0f}, {-1, 429496729.5f}};
  for (const auto& r : reads) {
    EXPECT_EQ(LightComponentFromSetting(r.tenths), r.value) << r.tenths;
    // -1 is left out of the way back because it reads as a huge positive value, which is saved as
    // the int32 maximum.
    if (r.tenths >= 0) {
      EXPECT_EQ(LightComponentToSetting(r.value), r.tenths) << r.tenths;
    }
  }
  const float inf = std::numeric_limits<float>::infinity();
  // Out-of-range values are held at the int32 limits and NaN becomes 0, because converting such
  // floats straight to an integer is undefined in C++.
  EXPECT_EQ(LightComponentToSetting(429496729.5f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(LightComponentToSetting(inf), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(LightComponentToSetting(-inf), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(LightComponentToSetting(std::nanf("")), 0);
  // Tenths are rounded to the nearest, not cut off: 0.04 is 0.4 tenths and gives 0, 0.05 is 0.5
  // tenths and gives 1.
  EXPECT_EQ(LightComponentToSetting(0.04f), 0);
  EXPECT_EQ(LightComponentToSetting(0.05f), 1);
  // The largest read value settles after one run.
  const float big = LightComponentFromSetting(LightComponentToSetting(429496729.5f));
  // The saved 2147483647 reads back as about 214748368 in float precision; ten times that is still
  // above the int32 maximum, so later saves repeat the same number.
  EXPECT_EQ(LightComponentToSetting(big), std::numeric_limits<int32_t>::max());
}

}  // namespace
