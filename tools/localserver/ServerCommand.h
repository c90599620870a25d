#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace localserver {

// The local server's command line (the program's arguments after its name). Returns the exit
// code: 0, 1 when a command fails, 2 for a bad command line (with the usage on `err`).
//   serve [--port N] [--db F] [--services F] [--log F] [--geo T] [--clock T]
//   user add ID NAME [--db F]        the token is the first line of `in`
//   friend ID ID [--db F]
//   ticket add CUSTOMER KEY VALUE [--db F]
//   seed FILE [--db F]               users, friendships and app requests of a JSON file
//   expire TOKEN 463|458|467 [--db F]  the token's Graph answers carry that error subcode
//   show users|results|tickets [--db F]
//   settings --port N [--out F]      a services.json aimed at the port, readable by its owner only
// Runs on the calling thread; "serve" blocks until SIGINT or SIGTERM.
int runCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

const char* usage();

}  // namespace localserver
