# Sourced by the build scripts: compile through ccache where it is installed, with paths taken
# relative to the checkout so that another clone of the project reuses the same cache.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CMAKE_C_COMPILER_LAUNCHER=ccache
  CCACHE_BASEDIR=$(pwd)
  export CCACHE_BASEDIR
  # Debug info would otherwise put the checkout's folder into every hash.
  export CCACHE_NOHASHDIR=1
  # The sanitizer build's tests include a precompiled header; ccache caches them only with this.
  export CCACHE_SLOPPINESS=pch_defines,time_macros
fi
