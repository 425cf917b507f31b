# Shared steps of the tool tests: a scratch folder, the run of one tool with a deadline, and the checks on its result.
# Sourced by tests/tools/test_*.sh; each script gets the render_frames and bench binaries as arguments 1 and 2.

fail() { # prints the reason and ends the test as failed
  echo "ECHEC : $*" >&2
  exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run_tool() { # runs the command given with a deadline of $deadline seconds (default 120); sets status, out, err
  "timeout" -k 5 "${deadline:-120}" "$@" >"$scratch/out" 2>"$scratch/err"
  status=$?
  [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "$* : toujours en cours apres ${deadline:-120} s"
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}
