# Sourced by the scripts that build the Linux tree: one configuration for the folder that
# scripts/run-sample.sh and scripts/test.sh share, so that neither rebuilds what the other built.
# Release without debug information (a quarter of each compile on a small machine), warnings as
# errors.
#
#   configure_main_build DIR

configure_main_build() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXIL_WERROR=ON >/dev/null
}
