# The program sources each fuzz target needs, relative to the project root.
# A target tests/fuzz/<name>_fuzz.cpp takes its list from FUZZ_SOURCES_<name>.
set(FUZZ_SOURCES_ini
  platform/ini/IniFile.cpp
  platform/ini/TextFile.cpp)
set(FUZZ_SOURCES_searchsite
  common/u_SearchSite.cpp
  common/u_Config.cpp
  tests/fuzz/SettingsFolderUnreached.cpp
  platform/core/Runtime.cpp
  platform/sys/Paths.cpp
  platform/ini/IniFile.cpp
  platform/ini/TextFile.cpp)
set(FUZZ_SOURCES_language
  common/u_Language.cpp
  common/u_LanguageDefaults.cpp
  platform/core/Texts.cpp
  platform/sys/Paths.cpp
  platform/ini/IniFile.cpp
  platform/ini/TextFile.cpp)
set(FUZZ_SOURCES_drawfile
  draw/u_KAVRI2DDrawFile.cpp
  draw/u_KAVRI2DDrawDefine.cpp
  platform/core/Debug.cpp
  platform/core/Texts.cpp
  platform/gfx/ImageCodec.cpp
  platform/gfx/GifWriter.cpp
  platform/sys/AtomicFile.cpp)
