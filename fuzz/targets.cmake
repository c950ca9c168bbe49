# Reads targets.def, the one list of fuzz targets, for the fuzz build and the
# replay test: VK_FUZZ_TARGETS (the names), VK_FUZZ_SOURCES (their entries'
# files) and VK_FUZZ_LIBS (the libraries the entries stand on).
set(VK_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VK_FUZZ_DIR}/targets.def)
file(STRINGS ${VK_FUZZ_DIR}/targets.def vk_fuzz_lines REGEX "^VK_FUZZ_TARGET\\(")
set(VK_FUZZ_TARGETS "")
set(VK_FUZZ_SOURCES "")
foreach(line IN LISTS vk_fuzz_lines)
  string(REGEX REPLACE "^VK_FUZZ_TARGET\\(([a-z0-9_]+),.*$" "\\1" name "${line}")
  list(APPEND VK_FUZZ_TARGETS ${name})
  list(APPEND VK_FUZZ_SOURCES ${VK_FUZZ_DIR}/${name}.cpp)
endforeach()
set(VK_FUZZ_LIBS velm_defunit velm_programfile velm_language kit_core platform_core)
