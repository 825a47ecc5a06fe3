# Fails when a source of a lower layer includes a header of a higher one.
# Run by the build with -DZEL_RULES=<file> -DZEL_STAMP=<file>; the rules file
# sets ZEL_LAYER (a name), ZEL_SRC (the source folder), ZEL_FILES (paths
# below ZEL_SRC) and ZEL_FORBIDDEN (include prefixes of the higher layers);
# a header among ZEL_FILES is always allowed.
include("${ZEL_RULES}")
set(violations "")
foreach(file IN LISTS ZEL_FILES)
  file(STRINGS "${ZEL_SRC}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    # A header of the layer itself, wherever it lives.
    list(FIND ZEL_FILES "${header}" own)
    if(NOT own EQUAL -1)
      continue()
    endif()
    foreach(prefix IN LISTS ZEL_FORBIDDEN)
      string(FIND "${header}" "${prefix}" at)
      if(at EQUAL 0)
        string(APPEND violations "\n  ${file}: ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "${ZEL_LAYER} reaches a higher layer:${violations}")
endif()
file(TOUCH "${ZEL_STAMP}")
