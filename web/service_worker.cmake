# Writes the page's service worker, PAGE_DIR/sw.js, from sw.js.in beside
# this script: the files it keeps are every file of PAGE_DIR (and the
# folder itself, the address the page is opened at), and its cache is named
# for VERSION and a hash of those files, so that another build of the page
# gets a cache of its own and the same build keeps its own.
#   cmake -DPAGE_DIR=build-web/page -DVERSION=1.1.0 -P web/service_worker.cmake
if(NOT PAGE_DIR OR NOT VERSION)
  message(FATAL_ERROR "usage: cmake -DPAGE_DIR=DIR -DVERSION=X.Y.Z -P service_worker.cmake")
endif()
file(GLOB files RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(quoted "'./'")
set(contents "")
foreach(file ${files})
  if(IS_DIRECTORY ${PAGE_DIR}/${file})
    message(FATAL_ERROR "${PAGE_DIR}/${file}: the page folder holds files only")
  endif()
  file(SHA256 ${PAGE_DIR}/${file} hash)
  string(APPEND contents "${file} ${hash}\n")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 build_hash "${contents}")
string(SUBSTRING ${build_hash} 0 16 build_hash)
set(VEXLOR_CACHE "vexlor-${VERSION}-${build_hash}")
set(VEXLOR_FILES "${quoted}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/sw.js.in ${PAGE_DIR}/sw.js @ONLY)
