#pragma once

#include <string>
#include <vector>

// A small rig with the three role animations (Stand, Run, Fly) written for every role figure the
// content does not have yet, and for every other file listed, so a program runs on a checkout
// whatever its content. The folder is searched after the others and removed with the object.
// Create it after the role table is loaded.
class StandInFigures {
  public:
    explicit StandInFigures(const std::vector<std::string>& vecOtherFiles = {});
    ~StandInFigures();
    StandInFigures(const StandInFigures&) = delete;
    StandInFigures& operator=(const StandInFigures&) = delete;

    const std::string& GetDir() const { return _strDir; }

  private:
    std::string _strDir;
};
