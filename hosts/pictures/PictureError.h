// Why gnuplot gave no picture: what went wrong, with the picture's name. The pictures know
// no command line: the program that asked for the picture says with what exit status it
// ends.
#ifndef HARMONODE_HOSTS_PICTURES_PICTUREERROR_H
#define HARMONODE_HOSTS_PICTURES_PICTUREERROR_H

#include <stdexcept>
#include <string>

namespace pictures {

enum class PictureProblem {
    gnuplot_missing,  // no gnuplot on the PATH: what() says where it comes from here
    nothing_drawn,    // gnuplot failed or wrote nothing (its own messages say why)
    drawn_in_part,    // the picture gnuplot wrote ends early (a full disk, a file size limit)
};

class PictureError : public std::runtime_error {
public:
    PictureError(PictureProblem problem, const std::string& picture, const std::string& what)
        : std::runtime_error(what), problem_(problem), picture_(picture)
    {
    }
    PictureProblem problem() const { return problem_; }
    // The picture's name, as the caller gave it.
    const std::string& picture() const { return picture_; }

private:
    PictureProblem problem_;
    std::string picture_;
};

}  // namespace pictures

#endif
